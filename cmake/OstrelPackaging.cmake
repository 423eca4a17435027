# Where the product goes on a Linux machine, and the Debian package of it (scripts/package.sh runs
# `cpack -G DEB` on the build folder). Hosts scan /usr/lib/vst3 and /usr/lib/lv2 without being told,
# the app appears in the desktop's menu, and the companion comes with its manual page.
#
# The package has no maintainer scripts: installing and removing it never touches what the editor
# keeps in the user's home.

set(OSTREL_PACKAGE_NAME prophet12-ostrel) # the package, the app's command, its icon and desktop entry
set(OSTREL_PACKAGE_MAINTAINER "Quenmarrow <ostrel@quenmarrow.org>")
set(packaging "${PROJECT_SOURCE_DIR}/packaging")
set(generated "${PROJECT_BINARY_DIR}/packaging")

# Manual pages and the changelog carry the project's version; Debian wants them gzipped, without a
# time stamp in the gzip header (-n) so the same sources give the same package.
string(TIMESTAMP OSTREL_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC) # honours SOURCE_DATE_EPOCH
find_program(OSTREL_GZIP gzip REQUIRED)
set(compressed "")
foreach(source IN ITEMS man/ostrel-lib.1 man/${OSTREL_PACKAGE_NAME}.1 changelog)
    get_filename_component(name "${source}" NAME)
    configure_file("${packaging}/${source}.in" "${generated}/plain/${name}" @ONLY)
    add_custom_command(OUTPUT "${generated}/${name}.gz"
        COMMAND "${CMAKE_COMMAND}" -E copy "${generated}/plain/${name}" "${generated}/${name}"
        COMMAND "${OSTREL_GZIP}" -9nf "${generated}/${name}"
        DEPENDS "${generated}/plain/${name}"
        VERBATIM)
    list(APPEND compressed "${generated}/${name}.gz")
endforeach()
add_custom_target(OstrelPackageFiles ALL DEPENDS ${compressed})

# The bundles as the build made them. Files get 0644 and folders 0755, as Debian wants shared
# objects that are loaded, not run.
install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:Ostrel_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>" DESTINATION lib/vst3)
install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:Ostrel_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>" DESTINATION lib/lv2)
install(PROGRAMS "$<TARGET_FILE:Ostrel_Standalone>" DESTINATION bin RENAME ${OSTREL_PACKAGE_NAME})
install(TARGETS OstrelLibCli RUNTIME DESTINATION bin)

install(FILES "${packaging}/${OSTREL_PACKAGE_NAME}.desktop" DESTINATION share/applications)
foreach(size IN ITEMS 48 128 256)
    install(FILES "${packaging}/icons/${OSTREL_PACKAGE_NAME}-${size}.png"
        DESTINATION share/icons/hicolor/${size}x${size}/apps
        RENAME ${OSTREL_PACKAGE_NAME}.png)
endforeach()
install(FILES "${packaging}/icons/${OSTREL_PACKAGE_NAME}.svg" DESTINATION share/icons/hicolor/scalable/apps)
install(FILES "${generated}/ostrel-lib.1.gz" "${generated}/${OSTREL_PACKAGE_NAME}.1.gz" DESTINATION share/man/man1)
install(FILES "${packaging}/copyright" "${generated}/changelog.gz" DESTINATION share/doc/${OSTREL_PACKAGE_NAME})

# Debian links its own programs for immediate binding, so the whole relocation table is read-only
# once they are loaded (full RELRO). Only the linking changes.
foreach(target IN ITEMS Ostrel_VST3 Ostrel_LV2 Ostrel_Standalone OstrelLibCli)
    target_link_options(${target} PRIVATE "LINKER:-z,now")
endforeach()

# `install(TARGETS)` strips only what it installs itself, and leaves the compiler's notes in; every
# binary is stripped here the way Debian's own packages are (symbols a host looks up stay in the
# dynamic table).
install(CODE "set(ostrel_strip [[${CMAKE_STRIP}]])\nset(ostrel_app ${OSTREL_PACKAGE_NAME})")
install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
        set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
        file(GLOB_RECURSE plugins "${root}/lib/vst3/*.so" "${root}/lib/lv2/*.so")
        foreach(binary IN LISTS plugins)
            execute_process(COMMAND "${ostrel_strip}" --remove-section=.comment --remove-section=.note
                --strip-unneeded "${binary}" COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
        foreach(binary IN ITEMS "${root}/bin/${ostrel_app}" "${root}/bin/ostrel-lib")
            execute_process(COMMAND "${ostrel_strip}" --remove-section=.comment --remove-section=.note "${binary}"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${OSTREL_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quenmarrow)
set(CPACK_PACKAGE_CONTACT "${OSTREL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and librarian for the Prophet 12 synthesizer")
set(CPACK_PACKAGE_DESCRIPTION
    "A remote editor and librarian for the Dave Smith Instruments Prophet 12
synthesizer, as VST3 and LV2 plug-ins and as a standalone app. It mirrors the
instrument's front panel: every sound parameter can be seen and changed on
screen and goes to the instrument at once as NRPN, and changes made on the
instrument come back and move the controls. Programs and banks travel as SysEx
dumps and are kept in a library and in program and bank files.

The command-line companion ostrel-lib lists and converts programs in the
editor's files and in SysEx dumps of the instrument.")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # <name>_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link are found by dpkg-shlibdeps; JUCE opens these X11 libraries itself
# at run time (dlopen), so nothing can see them in the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1")

include(CPack)
