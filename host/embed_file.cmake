# Writes OUTPUT, a C++ source defining `std::span<const std::uint8_t> host::SYMBOL()` with the bytes
# of INPUT. Run with cmake -P.
if(NOT DEFINED INPUT OR NOT EXISTS "${INPUT}")
    message(FATAL_ERROR "embed_file.cmake: no file to embed (INPUT='${INPUT}')")
endif()
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
set(body "alignas(8) const std::uint8_t kBytes[] = {\n    ${bytes}\n};\n")
set(result "std::span<const std::uint8_t>(kBytes, sizeof kBytes)")
file(WRITE ${OUTPUT}.new "// Generated at build time from a data file; do not edit.\n"
    "#include <cstdint>\n#include <span>\n\nnamespace host {\nnamespace {\n${body}}  // namespace\n\n"
    "std::span<const std::uint8_t> ${SYMBOL}() { return ${result}; }\n\n}  // namespace host\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
