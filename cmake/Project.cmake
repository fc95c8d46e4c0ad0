# Shared compile settings for every library, program and test of the project.

add_library(ostrelind_options INTERFACE)
target_compile_options(ostrelind_options INTERFACE -Wall -Wextra)
if(OSTRELIND_WERROR)
    target_compile_options(ostrelind_options INTERFACE -Werror)
endif()
target_include_directories(ostrelind_options INTERFACE ${PROJECT_SOURCE_DIR})
if(MINGW)
    # One program file with its SDL DLLs beside it: the compiler's own runtime is linked in.
    target_link_options(ostrelind_options INTERFACE -static)
    target_compile_definitions(ostrelind_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN
                                                          NOMINMAX __USE_MINGW_ANSI_STDIO=1)
endif()

if(NOT WIN32 AND NOT OSTRELIND_SANITIZE AND NOT OSTRELIND_FUZZ)
    # Debian's hardening: checked string and memory functions where the optimiser can see the
    # sizes, and a relocation table made read-only before main runs.
    target_compile_definitions(ostrelind_options INTERFACE
                               $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    target_link_options(ostrelind_options INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()

if(OSTRELIND_SANITIZE OR OSTRELIND_FUZZ)
    set(sanitizers address,undefined)
    add_compile_options(-fsanitize=${sanitizers} -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=${sanitizers})
endif()
if(OSTRELIND_FUZZ)
    # Instrument everything for coverage; only the fuzz targets link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# ostrelind_library(name [DEPS ...] [EXCLUDE file...]): one static library from the .cpp files of
# the folder, but for the files named (another build's half of an adapter).
function(ostrelind_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    # A platform's half of a layer builds only for that platform.
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "/platform_linux\\.cpp$")
        # The terminal screen is drawn through ncurses, which Windows consoles do not have.
        list(FILTER sources EXCLUDE REGEX "/term_[a-z_]*\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "/platform_windows\\.cpp$")
    endif()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC ostrelind_options ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ostrelind_options ${ARG_DEPS})
    endif()
endfunction()

# ostrelind_programs(DEPS ...): one program per .cpp file of the folder, named after the file.
function(ostrelind_programs)
    cmake_parse_arguments(ARG "" "SUFFIX" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*${ARG_SUFFIX}.cpp)
    foreach(source ${sources})
        get_filename_component(program ${source} NAME_WE)
        add_executable(${program} ${source})
        target_link_libraries(${program} PRIVATE ostrelind_options ${ARG_DEPS})
    endforeach()
endfunction()
