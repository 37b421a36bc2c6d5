# KVT_SANITIZE: a comma-separated list of sanitizers for every target of this tree, such as
# "address,undefined" or "thread". The trees are built at -O1 so that reports keep their frames
# while the suites still run quickly.
# KVT_FUZZ: a clang tree for the libFuzzer targets under fuzz/; every library gets coverage
# instrumentation and, unless told otherwise, AddressSanitizer and UndefinedBehaviorSanitizer.
set(KVT_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined or thread)")
option(KVT_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(KVT_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "KVT_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
    endif()
    if(NOT KVT_SANITIZE)
        set(KVT_SANITIZE "address,undefined")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(KVT_SANITIZE)
    set(_kvt_san_flags -fsanitize=${KVT_SANITIZE} -fno-omit-frame-pointer)
    if(KVT_SANITIZE MATCHES "undefined")
        # Every undefined-behaviour finding is an error that ends the test.
        list(APPEND _kvt_san_flags -fno-sanitize-recover=undefined)
    endif()
    add_compile_options(${_kvt_san_flags} -O1)
    add_link_options(-fsanitize=${KVT_SANITIZE})
    message(STATUS "Sanitizers: ${KVT_SANITIZE}")
endif()
