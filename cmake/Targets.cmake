# Every .cpp file below `folder`.
function(zentha_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# The library of one folder, whose headers are included as "<folder>/...".
#
# The library publishes an include root that holds nothing but a link to its own folder. A target therefore sees the
# headers of the libraries it links and no others, and an include against the layers does not compile.
function(zentha_library folder)
    zentha_sources(sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)

    if(NOT sources)
        set(sources ${CMAKE_BINARY_DIR}/empty.cpp)
        file(CONFIGURE OUTPUT ${sources} CONTENT "")
    endif()
    add_library(${folder} STATIC ${sources})
    target_include_directories(${folder} PUBLIC ${root})
    target_link_libraries(${folder} ${ARGN})
endfunction()
