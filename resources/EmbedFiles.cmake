# Turns files into a C++ source with a name -> bytes table registered with the window layer's
# resources. Run by brisklow_embed_resources at build time:
#   cmake -DOUTPUT=<file.cpp> -DID=<identifier> -DFILES=<a|b|...> -P EmbedFiles.cmake
# A resource is named after its file, without folder and extension.
string(REPLACE "|" ";" FILES "${FILES}")
set(body "")
set(entries "")
set(index 0)
foreach(file ${FILES})
  get_filename_component(name "${file}" NAME_WE)
  file(READ "${file}" hex HEX)
  file(SIZE "${file}" size)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  # One byte more than the file, so an empty file still gives a valid array.
  string(APPEND body "const uint8_t kData${index}[] = {\n${bytes}0x00};\n")
  string(APPEND entries "    {\"${name}\", kData${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from the files of resources/ at build time; edit those files, not this one.
#include \"platform/ui/Resources.h\"

namespace {
${body}
const TResourceEntry kEntries[] = {
${entries}};
const TResourceRegistrar kRegistrar(kEntries, sizeof kEntries / sizeof kEntries[0]);
}  // namespace

// Referenced by the link (-u) so that the table joins every program and library that uses it.
extern \"C\" const int bkResources_${ID} = ${index};
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
