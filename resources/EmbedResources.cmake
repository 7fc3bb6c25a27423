# Resources compiled into a library: skins, film strips and bitmaps.
#
#   brisklow_embed_resources(<target> ID <identifier> FILES <files...>)
#     compiles the files into <target> as resources named after their file names (without folder
#     and extension) and makes every program that links <target> carry them.
#   brisklow_dial_strips(<var> BASE <name> FRAMES <n> [CENTER])
#     generates the film strips <name>_<n>_<ppi>.png for 96, 120, 144, 168 and 192 pixels per
#     inch (48-pixel frames at 96) and appends their paths to <var>.
#   brisklow_menu_bitmaps(<var>)
#     generates MENU_96.png to MENU_192.png (three black bars on magenta) and appends them to <var>.
include_guard(GLOBAL)

function(brisklow_embed_resources target)
  cmake_parse_arguments(ARG "" "ID" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/bkResources_${ARG_ID}.cpp)
  string(REPLACE ";" "|" files "${ARG_FILES}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${out} -DID=${ARG_ID} "-DFILES=${files}" -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedFiles.cmake
    DEPENDS ${ARG_FILES} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedFiles.cmake
    COMMENT "Embedding resources ${ARG_ID}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_link_libraries(${target} PUBLIC bk_platform_ui)
  target_link_options(${target} INTERFACE "LINKER:--undefined=bkResources_${ARG_ID}")
endfunction()

# The generator's command that writes the <kind> picture <png> (in the generated folder) from the
# further arguments.
function(brisklow_generate_png kind png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
    COMMAND bk_resource_gen ${kind} ${png} ${ARGN}
    DEPENDS bk_resource_gen
    VERBATIM)
endfunction()

function(brisklow_dial_strips var)
  cmake_parse_arguments(ARG "CENTER" "BASE;FRAMES" "" ${ARGN})
  set(list ${${var}})
  set(center 0)
  if(ARG_CENTER)
    set(center 1)
  endif()
  foreach(ppi 96 120 144 168 192)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/generated/${ARG_BASE}_${ARG_FRAMES}_${ppi}.png)
    math(EXPR side "(48 * ${ppi} + 48) / 96")
    brisklow_generate_png(dial ${png} ${ARG_FRAMES} ${side} ${center})
    list(APPEND list ${png})
  endforeach()
  set(${var} ${list} PARENT_SCOPE)
endfunction()

function(brisklow_menu_bitmaps var)
  set(list ${${var}})
  foreach(ppi 96 120 144 168 192)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/generated/MENU_${ppi}.png)
    brisklow_generate_png(menu ${png} ${ppi})
    list(APPEND list ${png})
  endforeach()
  set(${var} ${list} PARENT_SCOPE)
endfunction()
