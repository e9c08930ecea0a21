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
endfunction()
