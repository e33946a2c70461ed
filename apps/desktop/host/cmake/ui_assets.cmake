# The served asset table: every file of the UI's build output (apps/desktop/ui/dist), brotli-compressed
# into a generated source at build time, plus "/brand.json" made from the installation settings.
set(TARNVALE_UI_DIST "${CMAKE_SOURCE_DIR}/apps/desktop/ui/dist" CACHE PATH "The UI bundle the host embeds")
if(NOT EXISTS "${TARNVALE_UI_DIST}/index.html")
  message(FATAL_ERROR
    "The UI bundle is missing: ${TARNVALE_UI_DIST}/index.html does not exist.\n"
    "Build it first (scripts/build.sh does: cd apps/desktop/ui && npm ci && npm run build), "
    "or configure with -DTARNVALE_BUILD_HOST=OFF to build the converter only.")
endif()

pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlienc libbrotlidec)
target_link_libraries(tarnvale_core PUBLIC PkgConfig::BROTLI)

add_executable(tarnvale_asset_packer "${CMAKE_CURRENT_SOURCE_DIR}/tools/asset_packer.cpp")
target_link_libraries(tarnvale_asset_packer PRIVATE PkgConfig::BROTLI)
tarnvale_strict(tarnvale_asset_packer)

configure_file(config/brand.json.in "${CMAKE_CURRENT_BINARY_DIR}/generated/brand.json" @ONLY)

file(GLOB_RECURSE tarnvale_ui_dist_files CONFIGURE_DEPENDS "${TARNVALE_UI_DIST}/*")
set(tarnvale_ui_assets_source "${CMAKE_CURRENT_BINARY_DIR}/generated/ui_assets.cpp")
add_custom_command(
  OUTPUT "${tarnvale_ui_assets_source}"
  COMMAND tarnvale_asset_packer "${tarnvale_ui_assets_source}" "${TARNVALE_UI_DIST}"
          "/brand.json=${CMAKE_CURRENT_BINARY_DIR}/generated/brand.json"
  DEPENDS tarnvale_asset_packer ${tarnvale_ui_dist_files} "${CMAKE_CURRENT_BINARY_DIR}/generated/brand.json"
  COMMENT "Embedding the UI bundle"
  VERBATIM)
# The table and the routine that builds the application context around it.
add_library(tarnvale_ui_assets STATIC "${tarnvale_ui_assets_source}"
  "${CMAKE_CURRENT_SOURCE_DIR}/src/embedded/generate_context.cpp")
target_link_libraries(tarnvale_ui_assets PUBLIC tarnvale_core)
