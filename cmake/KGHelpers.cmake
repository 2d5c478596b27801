# The sanitizer and thread-sanitizer suites: building `sanitize-tests` or
# `tsan-tests` builds just the test programs of that suite (and what they need).
add_custom_target(sanitize-tests)
add_custom_target(tsan-tests)

# kg_test(NAME name SOURCES ... [LIBS ...] [TIMEOUT seconds] [SANITIZE] [TSAN])
# One GoogleTest program registered as one CTest test. Tests find the build's
# payload trees through KG_PAYLOAD_DIR and KG_TEST_PAYLOAD_DIR.
# SANITIZE puts it in the AddressSanitizer and UndefinedBehaviorSanitizer suite
# (label `sanitize`), TSAN in the thread-sanitizer suite (label `tsan`).
function(kg_test)
  cmake_parse_arguments(T "SANITIZE;TSAN" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(labels "")
  if(T_SANITIZE)
    list(APPEND labels sanitize)
    add_dependencies(sanitize-tests ${T_NAME})
  endif()
  if(T_TSAN)
    list(APPEND labels tsan)
    add_dependencies(tsan-tests ${T_NAME})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${labels}" ENVIRONMENT
    "KG_PAYLOAD_DIR=${KG_PAYLOAD_DIR};KG_TEST_PAYLOAD_DIR=${KG_TEST_PAYLOAD_DIR};KG_BIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY};KG_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# kg_bundle(TARGET t DEVICE_PATH "/Library/.../Name.bundle" PRINCIPAL_CLASS Cls
#           IDENTIFIER id [VERSION v] [TEST] SOURCES ... [LIBS ...])
# A loadable bundle: a folder with Info.plist and its executable, an ELF shared
# object named after the bundle (CFBundleExecutable), laid out at DEVICE_PATH
# inside the payload tree (or the test payload tree with TEST).
function(kg_bundle)
  cmake_parse_arguments(B "TEST" "TARGET;DEVICE_PATH;PRINCIPAL_CLASS;IDENTIFIER;VERSION;EXECUTABLE"
                        "SOURCES;LIBS" ${ARGN})
  if(B_TEST)
    set(root ${KG_TEST_PAYLOAD_DIR})
  else()
    set(root ${KG_PAYLOAD_DIR})
  endif()
  if(NOT B_VERSION)
    set(B_VERSION "1.0")
  endif()
  get_filename_component(bundle_name "${B_DEVICE_PATH}" NAME_WE)
  if(NOT B_EXECUTABLE)
    set(B_EXECUTABLE ${bundle_name})
  endif()
  set(dir "${root}${B_DEVICE_PATH}")
  add_library(${B_TARGET} MODULE ${B_SOURCES})
  target_link_libraries(${B_TARGET} PRIVATE ${B_LIBS})
  # A bundle's calls to its own functions stay inside it, even when another
  # loaded library defines the same name from another version of the code.
  target_link_options(${B_TARGET} PRIVATE "LINKER:-Bsymbolic-functions")
  set_target_properties(${B_TARGET} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${B_EXECUTABLE}
                        LIBRARY_OUTPUT_DIRECTORY "${dir}")
  kg_device_run_path(${B_TARGET} "${B_DEVICE_PATH}")
  set(KG_BUNDLE_EXECUTABLE ${B_EXECUTABLE})
  set(KG_BUNDLE_IDENTIFIER ${B_IDENTIFIER})
  set(KG_BUNDLE_PRINCIPAL_CLASS ${B_PRINCIPAL_CLASS})
  set(KG_BUNDLE_VERSION ${B_VERSION})
  set(KG_BUNDLE_NAME ${bundle_name})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/BundleInfo.plist.in "${dir}/Info.plist" @ONLY)
endfunction()

# kg_app(TARGET t DEVICE_PATH "/Applications/Name.app" IDENTIFIER id
#        DISPLAY_NAME text [VERSION v] [EXECUTABLE e] [TEST] SOURCES ... [LIBS ...])
# A program of the device: a ".app" folder with its Info.plist and its
# executable (linked with the program host), laid out at DEVICE_PATH inside
# the payload tree (or the test payload tree with TEST).
function(kg_app)
  cmake_parse_arguments(A "TEST" "TARGET;DEVICE_PATH;IDENTIFIER;DISPLAY_NAME;VERSION;EXECUTABLE"
                        "SOURCES;LIBS" ${ARGN})
  if(A_TEST)
    set(root ${KG_TEST_PAYLOAD_DIR})
  else()
    set(root ${KG_PAYLOAD_DIR})
  endif()
  if(NOT A_VERSION)
    set(A_VERSION "1.0")
  endif()
  get_filename_component(app_name "${A_DEVICE_PATH}" NAME_WE)
  if(NOT A_EXECUTABLE)
    set(A_EXECUTABLE ${app_name})
  endif()
  set(dir "${root}${A_DEVICE_PATH}")
  add_executable(${A_TARGET} ${A_SOURCES})
  target_link_libraries(${A_TARGET} PRIVATE KGAppHost ${A_LIBS})
  set_target_properties(${A_TARGET} PROPERTIES OUTPUT_NAME ${A_EXECUTABLE}
                        RUNTIME_OUTPUT_DIRECTORY "${dir}")
  kg_device_run_path(${A_TARGET} "${A_DEVICE_PATH}")
  set(KG_APP_DISPLAY_NAME ${A_DISPLAY_NAME})
  set(KG_APP_EXECUTABLE ${A_EXECUTABLE})
  set(KG_APP_IDENTIFIER ${A_IDENTIFIER})
  set(KG_APP_NAME ${app_name})
  set(KG_APP_VERSION ${A_VERSION})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/AppInfo.plist.in "${dir}/Info.plist" @ONLY)
endfunction()

# kg_payload_file(SOURCE file DEVICE_PATH "/dir/name" [TEST])
# Copies a file of the source tree into the payload tree at a device path.
function(kg_payload_file)
  cmake_parse_arguments(P "TEST" "SOURCE;DEVICE_PATH" "" ${ARGN})
  if(P_TEST)
    set(root ${KG_TEST_PAYLOAD_DIR})
  else()
    set(root ${KG_PAYLOAD_DIR})
  endif()
  configure_file(${P_SOURCE} "${root}${P_DEVICE_PATH}" COPYONLY)
endfunction()

# kg_device_run_path(target "/device/folder")
# A binary that lives at a device folder finds the platform's libraries in the
# device's own frameworks folder, relative to itself, wherever the device root
# is. (Binaries in the payload tree get this path from CMake already; those of
# the test payload tree need it once they are copied into a device.)
function(kg_device_run_path target device_dir)
  file(RELATIVE_PATH up "${device_dir}" "${KG_FRAMEWORKS_PATH}")
  set_property(TARGET ${target} APPEND PROPERTY BUILD_RPATH "$ORIGIN/${up}")
endfunction()

# Everything `cmake --install` takes, for the tests that install it (a build
# of only some targets, as the sanitizer suite's, builds this too).
add_custom_target(kg-installable)

# Where `cmake --install` puts the simulator: programs in bin/ beside the
# payload tree, as in the build tree, so their relative run paths hold.
set(KG_INSTALL_DIR "lib/kestrelgate")

# kg_install_programs(target ...)
# Host programs (kgsim and the device's own) go to KG_INSTALL_DIR/bin as built:
# their run paths are already relative, so the install needs no rewrite.
function(kg_install_programs)
  foreach(target ${ARGN})
    install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${KG_INSTALL_DIR}/bin)
    add_dependencies(kg-installable ${target})
  endforeach()
endfunction()

# kg_phone_package(PACKAGE id NAME "Title" DEPENDS "..." SECTION s
#                  [DESCRIPTION "..."] [AUTHOR "..."] [THEME "/device/theme/folder"]
#                  PATHS "/device/path" ... [AFTER target ...])
# A phone-style ".deb" of payload files under their device paths, built into
# packages/ with every build once the AFTER targets have made its files.
# Installed beside the simulator for `kgsim install`.
function(kg_phone_package)
  cmake_parse_arguments(P "" "PACKAGE;NAME;DEPENDS;SECTION;DESCRIPTION;AUTHOR;THEME"
                        "PATHS;AFTER" ${ARGN})
  set(output "${CMAKE_BINARY_DIR}/packages/${P_PACKAGE}_${PROJECT_VERSION}_iphoneos-arm.deb")
  set(recipe "${CMAKE_BINARY_DIR}/packages/recipes/${P_PACKAGE}.cmake")
  set(text "")
  foreach(field PAYLOAD STAGING OUTPUT PATHS PACKAGE NAME VERSION DEPENDS DESCRIPTION AUTHOR
                SECTION THEME)
    set(value "")
    if(field STREQUAL "PAYLOAD")
      set(value "${KG_PAYLOAD_DIR}")
    elseif(field STREQUAL "STAGING")
      set(value "${CMAKE_BINARY_DIR}/packages/staging/${P_PACKAGE}")
    elseif(field STREQUAL "OUTPUT")
      set(value "${output}")
    elseif(field STREQUAL "VERSION")
      set(value "${PROJECT_VERSION}")
    else()
      set(value "${P_${field}}")
    endif()
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(APPEND text "set(${field} \"${value}\")\n")
  endforeach()
  file(GENERATE OUTPUT "${recipe}" CONTENT "${text}")
  add_custom_target(phone-package-${P_PACKAGE} ALL
    COMMAND ${CMAKE_COMMAND} -DRECIPE=${recipe} -P ${PROJECT_SOURCE_DIR}/cmake/KGPhonePackage.cmake
    COMMENT "Packaging ${P_PACKAGE}"
    VERBATIM)
  if(P_AFTER)
    add_dependencies(phone-package-${P_PACKAGE} ${P_AFTER})
  endif()
  install(FILES "${output}" DESTINATION ${KG_INSTALL_DIR}/packages)
  add_dependencies(kg-installable phone-package-${P_PACKAGE})
endfunction()

# kg_art(TARGET name SOURCES ... [LIBS ...] [BUNDLE bundle-target])
# A deliverable's art: a program built from SOURCES with the art generator
# library (KGArt/Generator.h) that draws into the payload tree on every build,
# rewriting only files whose bytes change. With BUNDLE it is told whether the
# build makes that bundle. Part of the kg-art target.
function(kg_art)
  cmake_parse_arguments(A "" "TARGET;BUNDLE" "SOURCES;LIBS" ${ARGN})
  add_executable(${A_TARGET}-generator ${A_SOURCES})
  target_link_libraries(${A_TARGET}-generator PRIVATE KGArt ${A_LIBS})
  set(bundle_flag "")
  if(A_BUNDLE)
    set(bundle_flag "--bundle-built=$<TARGET_EXISTS:${A_BUNDLE}>")
  endif()
  add_custom_target(${A_TARGET} ALL
    COMMAND ${A_TARGET}-generator ${KG_PAYLOAD_DIR} ${bundle_flag}
    COMMENT "Drawing ${A_TARGET} into the payload tree"
    VERBATIM)
  add_dependencies(kg-art ${A_TARGET})
endfunction()

# kg_fuzzer(NAME name SOURCES ... [LIBS ...])
# A libFuzzer target, built only by the fuzz preset, where every library is
# instrumented for coverage; `fuzzers` builds them all and scripts/fuzz.sh
# runs each on its corpus.
if(KG_FUZZ)
  add_custom_target(fuzzers)
endif()
function(kg_fuzzer)
  if(NOT KG_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${F_NAME})
endfunction()
