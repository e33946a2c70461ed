# `cmake --install build --prefix PREFIX`: the program folder PREFIX/lib/tarnvale holds tarnvale and the
# plintor it runs (the host finds the converter beside its own program file and checks its digest, so the
# converter is installed byte for byte as built: never strip it), PREFIX/bin/tarnvale links to the
# program, and the desktop entry, the file types and the icon let a file manager open .tv and .tvx files.
set(TARNVALE_PRODUCT_NAME "Tarnvale")
set(TARNVALE_MIME_DOCUMENT "application/x-tarnvale-document")
set(TARNVALE_MIME_TEMPLATE "application/x-tarnvale-template")
set(tarnvale_program_folder "lib/tarnvale")

# Deferred to the end of this folder: the tarnvale target is made by another part.
cmake_language(DEFER CALL install TARGETS tarnvale plintor RUNTIME DESTINATION "${tarnvale_program_folder}")

# The command on the path is a relative link, so the installed tree can be moved as a whole.
set(tarnvale_install_staging "${CMAKE_CURRENT_BINARY_DIR}/install")
file(MAKE_DIRECTORY "${tarnvale_install_staging}/bin")
file(CREATE_LINK "../${tarnvale_program_folder}/tarnvale" "${tarnvale_install_staging}/bin/tarnvale" SYMBOLIC)
install(FILES "${tarnvale_install_staging}/bin/tarnvale" DESTINATION bin)

configure_file(install/tarnvale.desktop.in "${tarnvale_install_staging}/${TARNVALE_IDENTIFIER}.desktop" @ONLY)
configure_file(install/tarnvale-mime.xml.in "${tarnvale_install_staging}/${TARNVALE_IDENTIFIER}.xml" @ONLY)
install(FILES "${tarnvale_install_staging}/${TARNVALE_IDENTIFIER}.desktop" DESTINATION share/applications)
install(FILES "${tarnvale_install_staging}/${TARNVALE_IDENTIFIER}.xml" DESTINATION share/mime/packages)

# The icon at the icon theme's sizes up to the drawn one's (128 pixels); the smaller ones are scaled
# from it when the host is built.
pkg_check_modules(GDK_PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
add_executable(tarnvale_icon_scaler "${CMAKE_CURRENT_SOURCE_DIR}/tools/icon_scaler.cpp")
target_link_libraries(tarnvale_icon_scaler PRIVATE PkgConfig::GDK_PIXBUF)
tarnvale_strict(tarnvale_icon_scaler)

set(tarnvale_icon "${CMAKE_CURRENT_SOURCE_DIR}/icons/128x128.png")
set(tarnvale_scaled_sizes 16 22 24 32 48 64 96)
set(tarnvale_scaled_icons "")
foreach(size IN LISTS tarnvale_scaled_sizes)
  list(APPEND tarnvale_scaled_icons "${tarnvale_install_staging}/icons/${size}x${size}.png")
endforeach()
add_custom_command(
  OUTPUT ${tarnvale_scaled_icons}
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${tarnvale_install_staging}/icons"
  COMMAND tarnvale_icon_scaler "${tarnvale_icon}" "${tarnvale_install_staging}/icons" ${tarnvale_scaled_sizes}
  DEPENDS tarnvale_icon_scaler "${tarnvale_icon}"
  COMMENT "Scaling the icon to the icon theme's sizes"
  VERBATIM)
add_custom_target(tarnvale_icons DEPENDS ${tarnvale_scaled_icons})
# Built with the program, so that an editor-only build (scripts/run.sh) can be installed too.
cmake_language(DEFER CALL add_dependencies tarnvale tarnvale_icons)
foreach(size IN LISTS tarnvale_scaled_sizes)
  install(FILES "${tarnvale_install_staging}/icons/${size}x${size}.png"
    DESTINATION "share/icons/hicolor/${size}x${size}/apps" RENAME "${TARNVALE_IDENTIFIER}.png")
endforeach()
install(FILES "${tarnvale_icon}" DESTINATION share/icons/hicolor/128x128/apps RENAME "${TARNVALE_IDENTIFIER}.png")
