# Writes OUT, a C++ file whose NAMESPACE::FUNCTION() returns the text of IN.
file(READ ${IN} text)
string(FIND "${text}" ")m3embed\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the text that ends the embedding's raw string")
endif()
file(WRITE ${OUT} "// Made from ${IN} by cmake/embed_text.cmake; do not edit.\n"
                  "#include <string_view>\n"
                  "namespace ${NAMESPACE} {\n"
                  "std::string_view ${FUNCTION}() {\n"
                  "  static constexpr std::string_view kText = R\"m3embed(${text})m3embed\";\n"
                  "  return kText;\n"
                  "}\n"
                  "}  // namespace ${NAMESPACE}\n")
