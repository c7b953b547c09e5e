set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF) # The GNU dialect defines `linux`, which is one of our enumerators.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports these inside std::string and std::optional once it has inlined them.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # typeid(*pointer) names the dynamic class on purpose, smart pointers' operator* included.
    add_compile_options(-Wno-potentially-evaluated-expression)
endif()

set(ZENTHA_SANITIZE "" CACHE STRING "The sanitizers to build with, as -fsanitize takes them")
if(ZENTHA_SANITIZE)
    add_compile_options(-fsanitize=${ZENTHA_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${ZENTHA_SANITIZE})
    # The thread sanitizer does not follow fences. Asio's handlers need none beside the locks of its queues, which
    # the sanitizer does follow, so its fenced blocks are left out.
    # clang 14 cannot emit the function-type check into a coroutine's frame ("Cannot represent a difference across
    # sections"); that check alone is left out.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND ZENTHA_SANITIZE MATCHES "undefined")
        add_compile_options(-fno-sanitize=function)
    endif()
    if(ZENTHA_SANITIZE MATCHES "thread")
        add_compile_definitions(BOOST_ASIO_DISABLE_FENCED_BLOCK)
    endif()
endif()

# With paths taken from the checkout's root, every checkout on a machine shares one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
add_link_options(LINKER:--as-needed)
