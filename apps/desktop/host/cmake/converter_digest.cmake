# The converter digest header. With the plintor target in this build the digest is generated after
# every link of plintor; without it (host-only builds) the configured value is used as it is.
set(tarnvale_digest_header "${CMAKE_CURRENT_BINARY_DIR}/generated/tarnvale/converter_digest.h")
set(tarnvale_digest_script "${CMAKE_CURRENT_SOURCE_DIR}/config/write_converter_digest.cmake")
if(TARGET plintor AND TARNVALE_CONVERTER_SHA256 STREQUAL "")
  add_custom_command(OUTPUT "${tarnvale_digest_header}"
    COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${tarnvale_digest_header}" "-DDIGEST="
            "-DCONVERTER=$<TARGET_FILE:plintor>" -P "${tarnvale_digest_script}"
    DEPENDS plintor "${tarnvale_digest_script}"
    COMMENT "Taking the SHA-256 of the plintor built here")
else()
  add_custom_command(OUTPUT "${tarnvale_digest_header}"
    COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${tarnvale_digest_header}" "-DDIGEST=${TARNVALE_CONVERTER_SHA256}"
            "-DCONVERTER=" -P "${tarnvale_digest_script}"
    DEPENDS "${tarnvale_digest_script}")
endif()
add_custom_target(tarnvale_converter_digest DEPENDS "${tarnvale_digest_header}")
add_dependencies(tarnvale_core tarnvale_converter_digest)
