# kw_warnings: the one set of warnings every target of the project compiles with (src, tests,
# bench, fuzz). The top-level CMakeLists links it into every target made after it, so a new
# target needs nothing. Qt, GoogleTest and Google Benchmark come in as system include folders
# (imported targets), so their headers are not held to these rules.
#
# KW_WERROR turns every warning into an error: on in CI (scripts/build-and-test.sh), off by
# default so that a newer compiler with new warnings does not stop a build at home.
option(KW_WERROR "Treat compiler warnings as errors" OFF)

add_library(kw_warnings INTERFACE)
target_compile_options(kw_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wconversion -Wold-style-cast
  # Records with member defaults are made by giving the leading members and leaving the rest at
  # their defaults (FileDialogRequest{filter, title, name} with no start folder,
  # DecompileContext{model, ...} with the job's optional parts unset): that is what the defaults
  # are for, and -Wextra's -Wmissing-field-initializers would flag each such use, the pages' file
  # dialogs among them. (Designated initializers, {.name = ...}, are not flagged either way.)
  -Wno-missing-field-initializers
  # clang's -Wconversion also takes in -Wsign-conversion, which gcc's (C++) does not: the same
  # rules hold on both compilers.
  $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>
  $<$<BOOL:${KW_WERROR}>:-Werror>)
