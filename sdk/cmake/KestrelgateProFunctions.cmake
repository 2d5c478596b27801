# kg_plugin() and kg_theme(): a plugin bundle or a theme folder laid out under
# its device path in the build's payload folder, and a phone-style ".deb" of it
# in the build folder, for `kgsim install`.
set(_kg_sdk_dir "${CMAKE_CURRENT_LIST_DIR}")
set(KG_SUPPORT_PATH "/Library/Application Support/Kestrelgate Pro")
set(KG_FRAMEWORKS_PATH "/System/Library/Frameworks")
set(KG_SYSTEM_PACKAGE com.thornbeck.kestrelgatepro)

# The files of a list of files and folders (a folder gives all it holds),
# copied under `dest` by their names (a folder's by their place inside it).
# Any other file in `dest` but those named KEEP is removed: a picture deleted
# or renamed in the sources must not stay in the payload and its package.
function(_kg_copy_into dest)
  cmake_parse_arguments(C "" "" "KEEP" ${ARGN})
  set(copied ${C_KEEP})
  foreach(item IN LISTS C_UNPARSED_ARGUMENTS)
    get_filename_component(item "${item}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(IS_DIRECTORY "${item}")
      file(GLOB_RECURSE found LIST_DIRECTORIES false CONFIGURE_DEPENDS "${item}/*")
      foreach(file IN LISTS found)
        file(RELATIVE_PATH name "${item}" "${file}")
        configure_file("${file}" "${dest}/${name}" COPYONLY)
        list(APPEND copied "${name}")
      endforeach()
    elseif(EXISTS "${item}")
      get_filename_component(name "${item}" NAME)
      configure_file("${item}" "${dest}/${name}" COPYONLY)
      list(APPEND copied "${name}")
    else()
      message(FATAL_ERROR "${item} does not exist.")
    endif()
  endforeach()
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE "${dest}" "${dest}/*")
  if(copied)
    list(REMOVE_ITEM present ${copied})
  endif()
  if(present)
    list(TRANSFORM present PREPEND "${dest}/")
    file(REMOVE ${present})
  endif()
endfunction()

# A target `target` that packages the payload's `device_path` into `output`.
function(_kg_package target output device_path)
  cmake_parse_arguments(P "" "PACKAGE;NAME;VERSION;DESCRIPTION;AUTHOR;SECTION;THEME" "" ${ARGN})
  set(recipe "${CMAKE_BINARY_DIR}/packages/recipes/${P_PACKAGE}.cmake")
  set(text "")
  set(PAYLOAD "${CMAKE_BINARY_DIR}/payload")
  set(STAGING "${CMAKE_BINARY_DIR}/packages/staging/${P_PACKAGE}")
  set(OUTPUT "${output}")
  set(PATHS "${device_path}")
  set(DEPENDS "${KG_SYSTEM_PACKAGE}")
  foreach(field PACKAGE NAME VERSION DESCRIPTION AUTHOR SECTION THEME)
    set(${field} "${P_${field}}")
  endforeach()
  foreach(field PAYLOAD STAGING OUTPUT PATHS PACKAGE NAME VERSION DEPENDS DESCRIPTION AUTHOR
                SECTION THEME)
    set(value "${${field}}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(APPEND text "set(${field} \"${value}\")\n")
  endforeach()
  file(GENERATE OUTPUT "${recipe}" CONTENT "${text}")
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -DRECIPE=${recipe} -P "${_kg_sdk_dir}/KGPhonePackage.cmake"
    COMMENT "Packaging ${P_PACKAGE}"
    VERBATIM)
endfunction()

# kg_plugin(NAME Name SOURCES ... [ART file|folder ...] [SETTINGS settings.plist]
#           [INFO_PLIST Info.plist] [PRINCIPAL_CLASS Class] [IDENTIFIER id]
#           [VERSION v] [AUTHOR text] [DESCRIPTION text] [LIBS ...])
# The bundle Name.bundle (target Name) with its art and settings page, and the
# package IDENTIFIER_VERSION_iphoneos-arm.deb (target Name-package). Without
# INFO_PLIST the bundle's Info.plist is made from PRINCIPAL_CLASS (NamePlugin)
# and IDENTIFIER (com.example.name).
function(kg_plugin)
  cmake_parse_arguments(P ""
    "NAME;SETTINGS;INFO_PLIST;PRINCIPAL_CLASS;IDENTIFIER;VERSION;AUTHOR;DESCRIPTION"
    "SOURCES;ART;LIBS" ${ARGN})
  if(NOT P_NAME OR NOT P_SOURCES)
    message(FATAL_ERROR "kg_plugin needs NAME and SOURCES.")
  endif()
  string(TOLOWER "${P_NAME}" lower)
  if(NOT P_PRINCIPAL_CLASS)
    set(P_PRINCIPAL_CLASS "${P_NAME}Plugin")
  endif()
  if(NOT P_IDENTIFIER)
    set(P_IDENTIFIER "com.example.${lower}")
  endif()
  if(NOT P_VERSION)
    set(P_VERSION "${PROJECT_VERSION}")
  endif()
  if(NOT P_VERSION)
    set(P_VERSION "1.0")
  endif()
  if(NOT P_AUTHOR)
    set(P_AUTHOR "Unknown")
  endif()
  if(NOT P_DESCRIPTION)
    set(P_DESCRIPTION "A Kestrelgate Pro plugin")
  endif()
  set(device_path "${KG_SUPPORT_PATH}/Plugins/${P_NAME}.bundle")
  set(dir "${CMAKE_BINARY_DIR}/payload${device_path}")
  add_library(${P_NAME} MODULE ${P_SOURCES})
  target_link_libraries(${P_NAME} PRIVATE KestrelgatePro::PageKit ${P_LIBS})
  # Its calls to its own functions stay inside it, whatever else is loaded.
  target_link_options(${P_NAME} PRIVATE "LINKER:-Bsymbolic-functions")
  file(RELATIVE_PATH up "${device_path}" "${KG_FRAMEWORKS_PATH}")
  set_target_properties(${P_NAME} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${P_NAME}
    LIBRARY_OUTPUT_DIRECTORY "${dir}" POSITION_INDEPENDENT_CODE ON
    BUILD_RPATH "$ORIGIN/${up}" INSTALL_RPATH "$ORIGIN/${up}")
  if(P_INFO_PLIST)
    get_filename_component(info "${P_INFO_PLIST}" ABSOLUTE)
    configure_file("${info}" "${dir}/Info.plist" COPYONLY)
  else()
    set(KG_BUNDLE_EXECUTABLE ${P_NAME})
    set(KG_BUNDLE_IDENTIFIER ${P_IDENTIFIER})
    set(KG_BUNDLE_PRINCIPAL_CLASS ${P_PRINCIPAL_CLASS})
    set(KG_BUNDLE_VERSION ${P_VERSION})
    set(KG_BUNDLE_NAME ${P_NAME})
    configure_file("${_kg_sdk_dir}/BundleInfo.plist.in" "${dir}/Info.plist" @ONLY)
  endif()
  _kg_copy_into("${dir}" ${P_ART} ${P_SETTINGS} KEEP Info.plist ${P_NAME})
  set(deb "${CMAKE_BINARY_DIR}/${P_IDENTIFIER}_${P_VERSION}_iphoneos-arm.deb")
  _kg_package(${P_NAME}-package "${deb}" "${device_path}" PACKAGE ${P_IDENTIFIER}
    NAME "${P_NAME}" VERSION ${P_VERSION} DESCRIPTION "${P_DESCRIPTION}" AUTHOR "${P_AUTHOR}"
    SECTION "Addons (Kestrelgate Pro)")
  add_dependencies(${P_NAME}-package ${P_NAME})
  set_target_properties(${P_NAME} PROPERTIES KG_BUNDLE_DIR "${dir}" KG_PACKAGE_FILE "${deb}")
endfunction()

# kg_theme(NAME Name DIR folder [IDENTIFIER id] [VERSION v])
# The theme folder Themes/Name, a copy of DIR (its theme.plist's "Theme" must
# be Name), and its package (target Name-package; author and description
# from its theme.plist). Target Name-check runs `kgsim theme check` on it.
function(kg_theme)
  cmake_parse_arguments(T "" "NAME;DIR;IDENTIFIER;VERSION" "" ${ARGN})
  if(NOT T_NAME OR NOT T_DIR)
    message(FATAL_ERROR "kg_theme needs NAME and DIR.")
  endif()
  string(TOLOWER "${T_NAME}" lower)
  if(NOT T_IDENTIFIER)
    set(T_IDENTIFIER "com.example.theme.${lower}")
  endif()
  if(NOT T_VERSION)
    set(T_VERSION "${PROJECT_VERSION}")
  endif()
  if(NOT T_VERSION)
    set(T_VERSION "1.0")
  endif()
  set(device_path "${KG_SUPPORT_PATH}/Themes/${T_NAME}")
  set(dir "${CMAKE_BINARY_DIR}/payload${device_path}")
  get_filename_component(source "${T_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT IS_DIRECTORY "${source}")
    message(FATAL_ERROR "kg_theme: ${T_DIR} is not a folder.")
  endif()
  _kg_copy_into("${dir}" "${source}")
  set(deb "${CMAKE_BINARY_DIR}/${T_IDENTIFIER}_${T_VERSION}_iphoneos-arm.deb")
  _kg_package(${T_NAME}-package "${deb}" "${device_path}" PACKAGE ${T_IDENTIFIER}
    NAME "${T_NAME} Theme" VERSION ${T_VERSION} SECTION Themes THEME "${device_path}")
  add_custom_target(${T_NAME}-check COMMAND "${KestrelgatePro_KGSIM}" theme check "${dir}" VERBATIM)
endfunction()
