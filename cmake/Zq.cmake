# zq_add_library(<folder> [EXCLUDE <sub-folders...>] DEPS <targets...>)
# One static library per source folder; every .cpp/.h/.ui below the folder belongs to it, except
# the sub-folders named in EXCLUDE, which are libraries of their own. The target is zq_<folder>
# with "/" read as "_" (core/db -> zq_core_db).
function(zq_add_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/${folder}/*.ui
       ${CMAKE_SOURCE_DIR}/${folder}/*.qrc)
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/${sub}/")
  endforeach()
  string(REPLACE "/" "_" target zq_${folder})
  # Designer forms are compiled as explicit build steps (not through AUTOUIC, whose cache
  # misses a form added after the build folder was configured); the ui_*.h headers land in
  # one folder per library, visible to the library and to whatever links it.
  set(uis ${srcs})
  list(FILTER uis INCLUDE REGEX "\\.ui$")
  set(ui_dir ${CMAKE_BINARY_DIR}/ui/${folder})
  set(ui_headers)
  foreach(ui ${uis})
    get_filename_component(base ${ui} NAME_WE)
    set(header ${ui_dir}/ui_${base}.h)
    add_custom_command(OUTPUT ${header}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ui_dir}
      COMMAND Qt6::uic -o ${header} ${ui}
      DEPENDS ${ui} Qt6::uic
      COMMENT "uic ${base}.ui" VERBATIM)
    list(APPEND ui_headers ${header})
  endforeach()
  add_library(${target} STATIC ${srcs} ${ui_headers} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${ui_dir})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES AUTOUIC OFF)
  if(TARGET zq_platform AND NOT target STREQUAL zq_platform)
    target_precompile_headers(${target} REUSE_FROM zq_platform)
  endif()
  zq_autogen_follows(${target} ${srcs})
endfunction()

# Moc and uic run again when a header or a form is added to or removed from the target, not only
# when one they already know changes: an existing build folder would otherwise miss a new
# window's ui_*.h or a new class's moc. The folders' globs re-run the configuration on such a
# change, which then drops the target's autogen stamp.
function(zq_autogen_follows target)
  set(entradas ${ARGN})
  list(FILTER entradas INCLUDE REGEX "\\.(h|ui)$")
  list(SORT entradas)
  string(SHA1 lista "${entradas}")
  set(marca ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}_autogen_entradas.txt)
  set(anterior "")
  if(EXISTS ${marca})
    file(READ ${marca} anterior)
  endif()
  if(NOT lista STREQUAL anterior)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${marca} ${lista})
  endif()
endfunction()
