# kw_include_root(<name> <out-var>)
# The include folder of one subsystem: a folder in the build tree that holds only <name>/, a link
# to src/<name>. A library that puts it on its include path exposes its own headers and nobody
# else's, so "#include "other/X.h"" compiles only where the library links kw_other: an include
# across the layering fails to build instead of slipping through a shared src/ on the path.
function(kw_include_root name out)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  if(NOT EXISTS ${root}/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC COPY_ON_ERROR)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# kw_add_subsystem(<name> [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [UI_PUBLIC_LIBS ...]
#                  [UI_PRIVATE_LIBS ...])
# Every subsystem folder builds the same way: its logic (every .cpp outside ui/) into kw_<name>,
# standard C++ on kw_common; its pages (ui/*.cpp) into kw_<name>_ui on Qt Widgets and the page
# toolkit. A library a subsystem's headers include is PUBLIC; one only its .cpp files use is
# PRIVATE, so it reaches the link and nobody's include path. Sources are globbed so that a new
# file needs no CMake edit.
function(kw_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PRIVATE_LIBS;UI_PUBLIC_LIBS;UI_PRIVATE_LIBS" ${ARGN})
  kw_include_root(${name} root)
  file(GLOB_RECURSE logic CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER logic EXCLUDE REGEX "/ui/")
  set(logic_cpp ${logic})
  list(FILTER logic_cpp INCLUDE REGEX "\\.cpp$")
  if(logic_cpp)
    add_library(kw_${name} STATIC ${logic})
    target_include_directories(kw_${name} PUBLIC ${root})
    target_link_libraries(kw_${name} PUBLIC kw_common ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    set_target_properties(kw_${name} PROPERTIES AUTOMOC OFF)
  else()
    add_library(kw_${name} INTERFACE)
    target_include_directories(kw_${name} INTERFACE ${root})
    target_link_libraries(kw_${name} INTERFACE kw_common ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
  endif()
  file(GLOB_RECURSE ui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  if(ui AND NOT KW_PORTABLE_ONLY)
    add_library(kw_${name}_ui STATIC ${ui})
    target_link_libraries(kw_${name}_ui PUBLIC kw_${name} kw_uikit Qt6::Widgets ${ARG_UI_PUBLIC_LIBS}
                          PRIVATE ${ARG_UI_PRIVATE_LIBS})
  endif()
endfunction()
