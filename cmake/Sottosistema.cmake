# One static library per subsystem folder, from every source in it. A folder with no source yet
# gives an interface library, so the program links the same either way. A subfolder with a library
# of its own, or a file that is no part of the library (a program's main), is named after ESCLUDI
# and left out.
function(contabrio_sottosistema nome)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ESCLUDI")
  file(GLOB_RECURSE sorgenti CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(escluso ${arg_ESCLUDI})
    list(FILTER sorgenti EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${escluso}(/|$)")
  endforeach()
  if(sorgenti)
    add_library(${nome} STATIC ${sorgenti})
    target_include_directories(${nome} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${nome} PUBLIC ${arg_UNPARSED_ARGUMENTS} PRIVATE contabrio_warnings)
  else()
    add_library(${nome} INTERFACE)
    target_link_libraries(${nome} INTERFACE ${arg_UNPARSED_ARGUMENTS})
  endif()
endfunction()
