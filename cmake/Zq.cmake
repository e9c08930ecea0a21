# zq_add_library(<folder> DEPS <targets...>)
# One static library per source folder; every .cpp/.h/.ui below the folder belongs to it.
function(zq_add_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/${folder}/*.ui
       ${CMAKE_SOURCE_DIR}/${folder}/*.qrc)
  set(target zq_${folder})
  add_library(${target} STATIC ${srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  # The forms' generated ui_*.h are public too: a window's header holds its Ui class.
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/${folder})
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
