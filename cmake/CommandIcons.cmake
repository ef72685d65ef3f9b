# The pictures of the commands and named controls, as the resources ":/icons/<size>/<name>.png"
# (CommandIcons::icon). resources/icons/icons.txt gives each name its picture: one of the oxygen
# icon theme, taken from the installed theme (32 pixels always, 16 where the theme draws it), or one
# of our own drawings in that folder, drawn at build time with rsvg-convert; a control that shows a
# larger picture names its size as well. A missing theme or drawing stops the configuration: no
# command is left without its picture.
set(QV_ICON_THEME_DIR /usr/share/icons/oxygen/base CACHE PATH "The oxygen icon theme's sizes (package oxygen-icon-theme)")
find_program(QV_RSVG_CONVERT rsvg-convert)

function(qv_add_command_icons target folder)
  set(map ${folder}/icons.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${map})
  if(NOT QV_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert is missing (package librsvg2-bin): scripts/install-deps.sh installs it")
  endif()
  if(NOT IS_DIRECTORY ${QV_ICON_THEME_DIR}/32x32)
    message(FATAL_ERROR "The oxygen icon theme is missing in ${QV_ICON_THEME_DIR} (package oxygen-icon-theme): "
                        "scripts/install-deps.sh installs it")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/icons)
  set(pictures)
  file(STRINGS ${map} lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#.*)?$")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z0-9_]+)[ \t]+([a-z]+)/([A-Za-z0-9_.-]+)([ \t]+([0-9]+))?[ \t]*$")
      message(FATAL_ERROR "${map}: \"${line}\" is not a name and a picture (and a size)")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(context ${CMAKE_MATCH_2})
    set(icon ${CMAKE_MATCH_3})
    set(larger ${CMAKE_MATCH_5})
    foreach(size 16 32 ${larger})
      set(picture ${out}/${size}/${name}.png)
      if(context STREQUAL "own")
        set(drawing ${folder}/${icon}.svg)
        if(NOT EXISTS ${drawing})
          message(FATAL_ERROR "${map}: the drawing ${drawing} of ${name} is missing")
        endif()
        add_custom_command(OUTPUT ${picture}
          COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/${size}
          COMMAND ${QV_RSVG_CONVERT} --width ${size} --height ${size} --output ${picture} ${drawing}
          DEPENDS ${drawing} VERBATIM)
      else()
        set(source ${QV_ICON_THEME_DIR}/${size}x${size}/${context}/${icon}.png)
        if(NOT EXISTS ${source})
          if(size EQUAL 16)
            continue() # the 32 pixel picture is scaled down
          endif()
          message(FATAL_ERROR "${map}: ${source} (the picture of ${name}) is missing from the oxygen icon theme")
        endif()
        configure_file(${source} ${picture} COPYONLY)
      endif()
      list(APPEND pictures ${picture})
    endforeach()
  endforeach()
  qt_add_resources(${target} "command_icons" PREFIX "/icons" BASE ${out} FILES ${pictures})
endfunction()
