# Test-only link needs of the host tests (their target is made after these parts are included).
cmake_language(DEFER CALL target_link_libraries tarnvale_host_tests PRIVATE PkgConfig::BROTLI tarnvale_ui_assets)
