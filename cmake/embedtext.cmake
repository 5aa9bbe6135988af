# Writes a C++ source that holds a text file's bytes, whatever their encoding, as the
# string_view a function returns:
#   cmake -DINPUT=<text file> -DOUTPUT=<.cpp> -DHEADER=<include path> -DNAMESPACE=<name>
#         -DFUNCTION=<name> -P embedtext.cmake
# Every byte is written as an escape, one string literal a line of the text, so the
# compiler never reads the text in an encoding of its own.
cmake_policy(VERSION 3.25)
foreach(var INPUT OUTPUT HEADER NAMESPACE FUNCTION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embedtext.cmake: ${var} not given")
  endif()
endforeach()
file(READ "${INPUT}" content HEX)
string(REGEX REPLACE "(..)" "\\\\x\\1" content "${content}")
string(REPLACE "\\x0a" "\\x0a\"\n    \"" content "${content}")
file(WRITE "${OUTPUT}.tmp"
  "// Written by the build from ${INPUT}: edit that file, not this one.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "std::string_view ${FUNCTION}()\n{\n"
  "    static constexpr char text[] = \"${content}\";\n"
  "    return {text, sizeof text - 1};\n}\n\n"
  "} // namespace ${NAMESPACE}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
