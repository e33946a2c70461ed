# Test-only link needs of the host tests (their target is made after these parts are included).
cmake_language(DEFER CALL target_link_libraries tarnvale_host_tests PRIVATE PkgConfig::BROTLI tarnvale_ui_assets)
# Envelopes the page's own code sealed, which the host must open.
cmake_language(DEFER CALL target_compile_definitions tarnvale_host_tests PRIVATE
  "TARNVALE_UI_TEST_FIXTURES=\"${CMAKE_CURRENT_SOURCE_DIR}/../ui/tests/files/fixtures\"")
