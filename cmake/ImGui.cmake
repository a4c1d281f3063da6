# Dear ImGui for the developer's overlay: the library and headers from Debian's libimgui-dev, and
# its SDL2 platform and SDL_Renderer backends compiled from the sources the package ships (never
# copied into this repository). Debian puts those sources under /usr/share/doc, which slim images
# leave out when they install packages; scripts/setup then unpacks them from the package itself
# into /usr/local/share/libimgui-dev/backends. EDGEFALL_IMGUI_BACKENDS names another folder.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

set(EDGEFALL_IMGUI_BACKENDS "" CACHE PATH "Folder holding imgui_impl_sdl.cpp and imgui_impl_sdlrenderer.cpp")
set(edgefall_imgui_backend_dir "")
foreach(dir ${EDGEFALL_IMGUI_BACKENDS} /usr/share/doc/libimgui-dev/examples/backends
        /usr/local/share/libimgui-dev/backends)
  if(EXISTS ${dir}/imgui_impl_sdl.cpp AND EXISTS ${dir}/imgui_impl_sdlrenderer.cpp)
    set(edgefall_imgui_backend_dir ${dir})
    break()
  endif()
endforeach()
if(NOT edgefall_imgui_backend_dir)
  message(FATAL_ERROR "The SDL backends of Dear ImGui were not found (imgui_impl_sdl.cpp, "
                      "imgui_impl_sdlrenderer.cpp). Run scripts/setup, or pass -DEDGEFALL_IMGUI_BACKENDS=DIR.")
endif()
message(STATUS "Dear ImGui ${IMGUI_VERSION}, SDL backends from ${edgefall_imgui_backend_dir}")

add_library(edgefall_imgui STATIC ${edgefall_imgui_backend_dir}/imgui_impl_sdl.cpp
                                  ${edgefall_imgui_backend_dir}/imgui_impl_sdlrenderer.cpp)
# The backends' own headers sit beside imgui.h in the package, not beside the sources.
target_include_directories(edgefall_imgui PUBLIC ${IMGUI_INCLUDEDIR} ${IMGUI_INCLUDEDIR}/backends)
target_link_libraries(edgefall_imgui PUBLIC PkgConfig::IMGUI PkgConfig::SDL2)
# Someone else's sources: their warnings are not ours to read.
target_compile_options(edgefall_imgui PRIVATE -w)

# Only the engine sees ImGui; the game draws through engine/Overlay.h.
target_link_libraries(edgefall_engine PRIVATE edgefall_imgui)
