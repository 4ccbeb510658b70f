// The PDF file of a region of the canvas drawn from its display list,
// written directly: one page of the region's size (one point per canvas
// pixel), its content the shapes of the list (a run of joined segments is
// one path), compressed on several threads; the labels are text in a font
// made of the canvas font's own glyph outlines (a Type 3 font, with the
// characters' Unicode values, so that the text can be searched and copied).
#pragma once

#include <optional>

#include <QByteArray>
#include <QRect>

namespace kurvana {

class DisplayList;

// The file for a complete drawing; visible is the part of the region that
// lies on the raster (everything beyond is white). nullopt when the texts
// use more different characters than one such font holds (255).
std::optional<QByteArray> DrawingPdf(const DisplayList& drawing, const QRect& visible,
                                     const QRect& region);

}  // namespace kurvana
