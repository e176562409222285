# The program folder for Windows, its zip and its installer, when cross-compiling with MinGW-w64: the
# program, the Qt DLLs, the platform and style plug-ins, Qt's German texts and the compiler's run-time DLLs, as
# windeployqt would put them, and the notices the data's licences ask for (NOTICES.txt). `cmake --build <dir>
# --target windows_package` makes tafelweiser-<version>-win64/, its zip and tafelweiser-<version>-win64-setup.exe
# in <dir>.

# Where the compiler's own DLLs are (libstdc++, libgcc_s, winpthread).
set(tafelweiser_mingw_dll_dirs "")
foreach(dll IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    get_filename_component(dll_dir "${dll_path}" DIRECTORY)
    get_filename_component(dll_dir "${dll_dir}" REALPATH)
    list(APPEND tafelweiser_mingw_dll_dirs "${dll_dir}")
endforeach()
# Qt's DLLs, then the compiler's: the folders a Windows program built here finds its DLLs in.
set(windows_dll_dirs "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" ${tafelweiser_mingw_dll_dirs})
list(JOIN windows_dll_dirs ":" dll_search)

# Qt's German texts: translations are the same file on every platform, so Debian's serves the Windows folder
# too (qt6-translations-l10n, of the same Qt version; the program loads it from translations/ beside itself).
find_file(TAFELWEISER_QT_GERMAN qtbase_de.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    REQUIRED)

find_program(TAFELWEISER_OBJDUMP NAMES ${TAFELWEISER_MINGW_PREFIX}-objdump x86_64-w64-mingw32-objdump REQUIRED)

set(windows_folder ${CMAKE_BINARY_DIR}/tafelweiser-${PROJECT_VERSION}-win64)
set(windows_zip ${windows_folder}.zip)
add_custom_command(OUTPUT ${windows_zip}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/deploy_windows.sh $<TARGET_FILE:tafelweiser> ${QT6_INSTALL_PREFIX}
        ${TAFELWEISER_OBJDUMP} ${dll_search} ${TAFELWEISER_QT_GERMAN} ${windows_folder} ${windows_zip}
        ${TAFELWEISER_NOTICES_FILE}
    DEPENDS tafelweiser ${CMAKE_SOURCE_DIR}/scripts/deploy_windows.sh ${TAFELWEISER_QT_GERMAN}
        ${TAFELWEISER_NOTICES_FILE}
    COMMENT "Packing tafelweiser-${PROJECT_VERSION}-win64.zip"
    VERBATIM)

# The installer, from the same folder (scripts/make_installer.sh, packaging/installer.nsi).
set(windows_setup ${windows_folder}-setup.exe)
add_custom_command(OUTPUT ${windows_setup}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/make_installer.sh ${CMAKE_SOURCE_DIR}/packaging/installer.nsi
        ${windows_folder} ${PROJECT_VERSION} ${TAFELWEISER_MAKER_CREDIT}
        ${CMAKE_SOURCE_DIR}/shell/icons/mainicon.ico ${windows_setup}
    DEPENDS ${windows_zip} ${CMAKE_SOURCE_DIR}/scripts/make_installer.sh ${CMAKE_SOURCE_DIR}/packaging/installer.nsi
        ${CMAKE_SOURCE_DIR}/shell/icons/mainicon.ico
    COMMENT "Building tafelweiser-${PROJECT_VERSION}-win64-setup.exe"
    VERBATIM)
add_custom_target(windows_package ALL DEPENDS ${windows_zip} ${windows_setup})
# What the Windows tests (tests/windows/wine.cmake) need to know of the package travels on its target, so
# that they ask for it by name rather than find it in variables left over from this file.
set_target_properties(windows_package PROPERTIES
    TAFELWEISER_FOLDER ${windows_folder}
    TAFELWEISER_SETUP ${windows_setup}
    TAFELWEISER_DLL_DIRS "${windows_dll_dirs}"
    TAFELWEISER_QT_GERMAN ${TAFELWEISER_QT_GERMAN}
    TAFELWEISER_OBJDUMP ${TAFELWEISER_OBJDUMP})
