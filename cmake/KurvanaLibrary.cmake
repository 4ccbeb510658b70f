# kurvana_library(<name>
#     [SOURCES <files...>]
#     [PUBLIC_INCLUDE <dirs...>] [PRIVATE_INCLUDE <dirs...>]
#     [PUBLIC <targets...>] [PRIVATE <targets...>]
#     [AUTOGEN])
# One library of the program, a static library of its folder.
#   SOURCES          - its files; without any the library is headers only
#                      (an interface library, whose PUBLIC parts are its
#                      interface).
#   PUBLIC_INCLUDE   - include directories for the library and its users, in
#                      addition to the project root, from which every header
#                      is included as "folder/file.h".
#   PRIVATE_INCLUDE  - include directories for the library's own sources only.
#   PUBLIC, PRIVATE  - the libraries it links (the program's, Qt's and
#                      others): PUBLIC when its headers need them, PRIVATE
#                      when only its sources do.
#   AUTOGEN          - Qt's generators run over it: moc, uic for .ui files and
#                      rcc for .qrc files.
function(kurvana_library name)
  cmake_parse_arguments(ARG "AUTOGEN" ""
    "SOURCES;PUBLIC_INCLUDE;PRIVATE_INCLUDE;PUBLIC;PRIVATE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kurvana_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    # With KURVANA_UNITY_BUILD the sources are compiled a few to a unit, so
    # that the headers of Qt and of the library are read once per unit. The
    # files of a unit share one anonymous namespace: two files of a library
    # cannot each define a helper of the same name.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${KURVANA_UNITY_BUILD})
    set(public PUBLIC)
  else()
    if(ARG_PRIVATE_INCLUDE OR ARG_PRIVATE OR ARG_AUTOGEN)
      message(FATAL_ERROR "kurvana_library(${name}): a library without sources has no private parts")
    endif()
    add_library(${name} INTERFACE)
    set(public INTERFACE)
  endif()
  target_include_directories(${name} ${public} ${PROJECT_SOURCE_DIR} ${ARG_PUBLIC_INCLUDE})
  if(ARG_PRIVATE_INCLUDE)
    target_include_directories(${name} PRIVATE ${ARG_PRIVATE_INCLUDE})
  endif()
  if(ARG_PUBLIC)
    target_link_libraries(${name} ${public} ${ARG_PUBLIC})
  endif()
  if(ARG_PRIVATE)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
  endif()
  if(ARG_AUTOGEN)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  endif()
endfunction()
