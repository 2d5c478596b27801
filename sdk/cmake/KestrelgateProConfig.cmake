# find_package(KestrelgatePro): the simulator's frameworks as imported targets
# (KestrelgatePro::UIKit, ::Foundation, ...), the plugins' page kit
# (KestrelgatePro::PageKit) and the shared keys (KestrelgatePro::Shared), and
# the functions kg_plugin() and kg_theme() (KestrelgateProFunctions.cmake).
get_filename_component(_kg_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(KestrelgatePro_INCLUDE_DIR "${_kg_prefix}/include/kestrelgate")
set(KestrelgatePro_KGSIM "${_kg_prefix}/lib/kestrelgate/bin/kgsim")
set(_kg_frameworks "${_kg_prefix}/lib/kestrelgate/payload/System/Library/Frameworks")
set(_kg_static "${_kg_prefix}/lib/kestrelgate/lib")

# Each framework library, with what its own headers pull in.
set(_kg_Core_uses "")
set(_kg_PropertyList_uses Core)
set(_kg_DeviceFiles_uses PropertyList Core)
set(_kg_URLLoading_uses PropertyList Core)
set(_kg_Runtime_uses Foundation)
set(_kg_System_uses Foundation)
set(_kg_UIKit_uses Runtime Foundation)
foreach(lib Core PropertyList DeviceFiles URLLoading Runtime System UIKit Preferences MessageUI Mail
            AVFoundation CoreLocation BluetoothManager Accelerometer)
  if(TARGET KestrelgatePro::${lib} OR NOT EXISTS "${_kg_frameworks}/libKG${lib}.so")
    continue()
  endif()
  add_library(KestrelgatePro::${lib} SHARED IMPORTED)
  if(NOT DEFINED _kg_${lib}_uses)
    set(_kg_${lib}_uses UIKit Runtime Foundation)
  endif()
  list(TRANSFORM _kg_${lib}_uses PREPEND KestrelgatePro::)
  set_target_properties(KestrelgatePro::${lib} PROPERTIES
    IMPORTED_LOCATION "${_kg_frameworks}/libKG${lib}.so"
    IMPORTED_SONAME "libKG${lib}.so"
    INTERFACE_INCLUDE_DIRECTORIES "${KestrelgatePro_INCLUDE_DIR}"
    INTERFACE_COMPILE_FEATURES cxx_std_20
    INTERFACE_LINK_LIBRARIES "${_kg_${lib}_uses}")
endforeach()

# Foundation is the four libraries it was split into.
if(NOT TARGET KestrelgatePro::Foundation)
  add_library(KestrelgatePro::Foundation INTERFACE IMPORTED)
  set_target_properties(KestrelgatePro::Foundation PROPERTIES INTERFACE_LINK_LIBRARIES
    "KestrelgatePro::DeviceFiles;KestrelgatePro::URLLoading;KestrelgatePro::PropertyList;KestrelgatePro::Core")
endif()

foreach(lib IN ITEMS "Shared;kgshared;KestrelgatePro::Foundation"
                     "ThemeRule;pluginthemerule;KestrelgatePro::Shared"
                     "PageKit;plugincommon;KestrelgatePro::ThemeRule;KestrelgatePro::Shared;KestrelgatePro::UIKit")
  list(POP_FRONT lib name file)
  if(NOT TARGET KestrelgatePro::${name})
    add_library(KestrelgatePro::${name} STATIC IMPORTED)
    set_target_properties(KestrelgatePro::${name} PROPERTIES
      IMPORTED_LOCATION "${_kg_static}/lib${file}.a"
      INTERFACE_INCLUDE_DIRECTORIES "${KestrelgatePro_INCLUDE_DIR}"
      INTERFACE_LINK_LIBRARIES "${lib}")
  endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/KestrelgateProFunctions.cmake")
set(KestrelgatePro_FOUND TRUE)
