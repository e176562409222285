# Windows builds made here run their tests under Wine: every test program through wine_run.sh (CTest puts
# the emulator in front of each test whose command is a program of this build), in one Wine prefix in the
# build tree. Included before the tests are defined.

# What the program folder's build (cmake/windows_package.cmake) made, from its target.
foreach(property FOLDER SETUP DLL_DIRS QT_GERMAN OBJDUMP)
    get_target_property(windows_${property} windows_package TAFELWEISER_${property})
    if(NOT windows_${property})
        message(FATAL_ERROR "windows_package does not say TAFELWEISER_${property}")
    endif()
endforeach()

set(TAFELWEISER_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
list(JOIN windows_DLL_DIRS ":" wine_dll_path)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh ${TAFELWEISER_WINE_PREFIX} ${wine_dll_path})

# The test programs find Qt's German texts where the program does, in translations/ beside them (Qt's
# project set-up puts every Windows program of the build in one folder).
if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
    set(test_program_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
else()
    set(test_program_dir ${CMAKE_CURRENT_BINARY_DIR})
endif()
file(COPY ${windows_QT_GERMAN} DESTINATION ${test_program_dir}/translations)

# Starts a program with a chosen show command, as a shortcut set to "Maximized" or "Minimized" does.
add_executable(show_launcher ${CMAKE_CURRENT_LIST_DIR}/show_launcher.cpp)
# Linked statically: it runs without the DLLs the program folder carries.
target_link_options(show_launcher PRIVATE -static)
tafelweiser_target_defaults(show_launcher)

# The program folder as it is zipped, under Wine on a private Xvfb with a window manager.
add_test(NAME tst_wine_window
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/tst_wine_window.sh ${TAFELWEISER_WINE_PREFIX}
        ${windows_FOLDER} $<TARGET_FILE:show_launcher>)
set_tests_properties(tst_wine_window PROPERTIES LABELS realwindow TIMEOUT 1200)

# Reads a shortcut's target through the shell, as Windows does.
add_executable(link_target ${CMAKE_CURRENT_LIST_DIR}/link_target.cpp)
target_link_libraries(link_target PRIVATE ole32 uuid)
target_link_options(link_target PRIVATE -static)
tafelweiser_target_defaults(link_target)

# The installer, in a fresh Wine prefix of its own: silent install, Start menu entry, the installed program's
# window, the entry under installed apps, installing over it, and a silent uninstall that leaves nothing.
add_test(NAME tst_wine_installer
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/tst_wine_installer.sh ${windows_SETUP} ${PROJECT_VERSION}
        ${TAFELWEISER_MAKER_CREDIT} $<TARGET_FILE:link_target> ${CMAKE_SOURCE_DIR}/packaging/installer.nsi
        ${CMAKE_SOURCE_DIR}/shell/icons/mainicon.ico)
set_tests_properties(tst_wine_installer PROPERTIES LABELS packaging TIMEOUT 1200)

# The program as it ships carries the MinGW hardening: the PE header's DEP and high-entropy ASLR flags, and
# the stack protector.
add_test(NAME tst_pe_hardening
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_pe_hardening.sh ${windows_OBJDUMP} ${windows_FOLDER}/tafelweiser.exe
        $<TARGET_FILE:tafelweiser>)
set_tests_properties(tst_pe_hardening PROPERTIES LABELS hardening)
