# One static library per subsystem folder, from every source in it. A folder with no source yet
# gives an interface library, so the program links the same either way.
function(contabrio_sottosistema nome)
  file(GLOB_RECURSE sorgenti CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sorgenti)
    add_library(${nome} STATIC ${sorgenti})
    target_include_directories(${nome} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${nome} PUBLIC ${ARGN} PRIVATE contabrio_warnings)
  else()
    add_library(${nome} INTERFACE)
    target_link_libraries(${nome} INTERFACE ${ARGN})
  endif()
endfunction()
