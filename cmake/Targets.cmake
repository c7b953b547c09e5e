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

# Lets only `paths` of `library` (folders or files below src/) see the headers of `reached`, which the library links
# privately. They build apart, as an object library with the headers of both, and their objects join the library; the
# rest of the library links `reached` without seeing it, so an include of it from anywhere else does not compile.
function(zentha_reach library reached)
    set(files)
    foreach(path ${ARGN})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${path})
            zentha_sources(found ${CMAKE_CURRENT_SOURCE_DIR}/${path})
            list(APPEND files ${found})
        else()
            list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/${path})
        endif()
    endforeach()
    get_target_property(sources ${library} SOURCES)
    list(REMOVE_ITEM sources ${files})
    set_property(TARGET ${library} PROPERTY SOURCES ${sources})

    set(part ${library}_${reached})
    get_target_property(links ${library} LINK_LIBRARIES)
    add_library(${part} OBJECT ${files})
    target_include_directories(${part} PRIVATE ${CMAKE_BINARY_DIR}/include/${library})
    target_link_libraries(${part} PRIVATE ${links} ${reached})
    target_link_libraries(${library} PRIVATE ${part})
endfunction()
