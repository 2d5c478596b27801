# Builds one phone-style ".deb" from files of the payload tree, with dpkg-deb.
# Run as `cmake -DRECIPE=file -P KGPhonePackage.cmake`; the recipe file sets
# PAYLOAD, STAGING, OUTPUT, PATHS (device paths) and the control fields
# PACKAGE, NAME, VERSION, DEPENDS, DESCRIPTION, AUTHOR, SECTION; with THEME set,
# AUTHOR and DESCRIPTION come from that theme's theme.plist when it has them.
include(${RECIPE})

# The payload's files of the package's paths, and those the package was last
# made of (its staging copy), both relative to their tree.
function(files_under tree out)
  set(files "")
  foreach(path IN LISTS PATHS)
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}${path}"
         "${tree}${path}/*")
    list(APPEND files ${found})
  endforeach()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

foreach(path IN LISTS PATHS)
  if(NOT EXISTS "${PAYLOAD}${path}")
    message(FATAL_ERROR "The package ${PACKAGE} needs ${path}, which the build did not make.")
  endif()
endforeach()
files_under("${PAYLOAD}" wanted)
files_under("${STAGING}" shipped)
list(TRANSFORM wanted PREPEND "${PAYLOAD}/" OUTPUT_VARIABLE inputs)

# Nothing newer than the package and no file gone from it: it stands.
if(EXISTS "${OUTPUT}" AND wanted STREQUAL shipped)
  set(stale FALSE)
  foreach(input IN LISTS inputs RECIPE)
    if("${input}" IS_NEWER_THAN "${OUTPUT}")
      set(stale TRUE)
      break()
    endif()
  endforeach()
  if(NOT stale)
    return()
  endif()
endif()

function(theme_value key out)
  file(READ "${PAYLOAD}${THEME}/theme.plist" plist)
  if(plist MATCHES "<key>${key}</key>[ \t\r\n]*<string>([^<]*)</string>")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endif()
endfunction()
if(THEME)
  theme_value(Author AUTHOR)
  theme_value(Description DESCRIPTION)
endif()

file(REMOVE_RECURSE "${STAGING}")
foreach(path IN LISTS PATHS)
  get_filename_component(parent "${STAGING}${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(COPY "${PAYLOAD}${path}" DESTINATION "${parent}")
endforeach()
set(depends_line "")
if(DEPENDS)
  set(depends_line "Depends: ${DEPENDS}\n")
endif()
file(MAKE_DIRECTORY "${STAGING}/DEBIAN")
file(WRITE "${STAGING}/DEBIAN/control"
  "Package: ${PACKAGE}\n"
  "Name: ${NAME}\n"
  "Version: ${VERSION}\n"
  "Architecture: iphoneos-arm\n"
  "${depends_line}"
  "Description: ${DESCRIPTION}\n"
  "Maintainer: ${AUTHOR}\n"
  "Author: ${AUTHOR}\n"
  "Section: ${SECTION}\n")
get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
execute_process(
  COMMAND dpkg-deb --root-owner-group -Zgzip --build "${STAGING}" "${OUTPUT}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb could not build ${PACKAGE}: ${errors}")
endif()
