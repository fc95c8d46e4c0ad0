# Included by setup/ in the Windows build: the program file's resources (the window icon's
# picture as its icon, its version details and its manifest), its debug information split off
# beside the build, and the zip a player downloads ("cpack -G ZIP"): one folder holding the
# stripped program, SDL's two DLLs, the licences and a README. The program links the compiler's
# runtime statically, so no other DLL is needed.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(windows_dir ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(OST_ICON_FILE ${windows_dir}/ostrelind-setup.ico)
set(OST_MANIFEST_FILE ${windows_dir}/ostrelind-setup.manifest)
set(OST_VERSION_QUAD ${PROJECT_VERSION}.0)
string(REPLACE "." "," OST_VERSION_COMMAS ${OST_VERSION_QUAD})
configure_file(${PROJECT_SOURCE_DIR}/dist/ostrelind-setup.manifest ${OST_MANIFEST_FILE} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/ostrelind-setup.rc.in ${windows_dir}/ostrelind-setup.rc
               @ONLY)
add_custom_command(OUTPUT ${OST_ICON_FILE}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/data/make_icon.py
            --ico ${OST_ICON_FILE} --sizes 16 24 32 48 64 128 256
    DEPENDS ${PROJECT_SOURCE_DIR}/data/make_icon.py
    COMMENT "Drawing the program file's icon")
add_custom_target(ostrelind-windows-icon DEPENDS ${OST_ICON_FILE})
target_sources(ostrelind-setup PRIVATE ${windows_dir}/ostrelind-setup.rc)
set_source_files_properties(${windows_dir}/ostrelind-setup.rc PROPERTIES
                            OBJECT_DEPENDS "${OST_ICON_FILE};${OST_MANIFEST_FILE}")
add_dependencies(ostrelind-setup ostrelind-windows-icon)

# The debug information stays in ostrelind-setup.exe.debug beside the built program, which
# names it for a debugger; the zip gets the program stripped.
add_custom_command(TARGET ostrelind-setup POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:ostrelind-setup>
            $<TARGET_FILE:ostrelind-setup>.debug
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.gnu_debuglink
            --add-gnu-debuglink=$<TARGET_FILE:ostrelind-setup>.debug $<TARGET_FILE:ostrelind-setup>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:ostrelind-setup>
    VERBATIM)

install(TARGETS ostrelind-setup RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:SDL2::SDL2> $<TARGET_FILE:SDL2_net::SDL2_net> DESTINATION .)
# SDL's DLLs are stripped with the program.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(dll $<TARGET_FILE_NAME:SDL2::SDL2> $<TARGET_FILE_NAME:SDL2_net::SDL2_net>)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dll}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")
# The licences: the fonts' from data/, SDL2's and SDL2_net's as their builds installed them
# from their source trees.
install(FILES ${PROJECT_SOURCE_DIR}/data/LICENSE-VGA.txt
              ${PROJECT_SOURCE_DIR}/data/LICENSE-Terminus.txt
        DESTINATION .)
foreach(library SDL2 SDL2_net)
    find_file(OST_LICENSE_${library} LICENSE.txt PATH_SUFFIXES share/licenses/${library}
              REQUIRED NO_DEFAULT_PATH PATHS ${OST_WINDOWS_PREFIX} ${CMAKE_PREFIX_PATH})
    install(FILES ${OST_LICENSE_${library}} DESTINATION . RENAME LICENSE-${library}.txt)
endforeach()
# The README as Notepad and every Windows tool reads it: CR LF line ends.
file(READ ${PROJECT_SOURCE_DIR}/dist/README-windows.txt readme)
string(CONFIGURE "${readme}" readme @ONLY)
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${windows_dir}/README.txt "${readme}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/dist/README-windows.txt)
install(FILES ${windows_dir}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The Ostrelind Doom developers")
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
