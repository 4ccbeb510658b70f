# Flags every target of the project is built with, kept in this one place.
#
# Nothing of ours is exported from a program, so symbols stay hidden (the
# compiler calls them directly), and a program records only the shared
# libraries it really calls, so that starting it loads and relocates no
# library it does not use (the command line needs neither the widgets nor
# printing nor Qt's SVG module).
add_compile_options(-fvisibility=hidden -fvisibility-inlines-hidden)
add_link_options(LINKER:--as-needed LINKER:-O1)
