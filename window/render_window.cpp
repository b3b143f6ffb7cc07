// Pictures of windows drawn by the toolkit itself, off the screen.
#include <dlfcn.h>

#include <cstdint>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/window.h>

#include "window/main_frame.h"

namespace {

// The few GTK and cairo calls needed, found in the toolkit's own libraries,
// which the program has loaded already. A toolkit without them leaves the
// pointers null.
struct DrawingCalls {
    using SurfaceCreate = void* (*)(int format, int width, int height);
    using Create = void* (*)(void* surface);
    using Destroy = void (*)(void*);
    using Data = unsigned char* (*)(void* surface);
    using Stride = int (*)(void* surface);
    using WidgetDraw = void (*)(void* widget, void* cr);

    SurfaceCreate surfaceCreate = nullptr;
    Create create = nullptr;
    Destroy destroy = nullptr;
    Destroy surfaceFlush = nullptr;
    Destroy surfaceDestroy = nullptr;
    Data data = nullptr;
    Stride stride = nullptr;
    WidgetDraw widgetDraw = nullptr;

    DrawingCalls()
    {
        surfaceCreate = reinterpret_cast<SurfaceCreate>(dlsym(RTLD_DEFAULT, "cairo_image_surface_create"));
        create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "cairo_create"));
        destroy = reinterpret_cast<Destroy>(dlsym(RTLD_DEFAULT, "cairo_destroy"));
        surfaceFlush = reinterpret_cast<Destroy>(dlsym(RTLD_DEFAULT, "cairo_surface_flush"));
        surfaceDestroy = reinterpret_cast<Destroy>(dlsym(RTLD_DEFAULT, "cairo_surface_destroy"));
        data = reinterpret_cast<Data>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_data"));
        stride = reinterpret_cast<Stride>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_stride"));
        widgetDraw = reinterpret_cast<WidgetDraw>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    }

    bool Usable() const
    {
        return surfaceCreate && create && destroy && surfaceFlush && surfaceDestroy && data && stride && widgetDraw;
    }
};

// cairo's format of 32-bit pixels 0x00RRGGBB.
constexpr int cairoFormatRgb24 = 1;

// The window as it shows, read through its device context: for toolkits
// that cannot draw a window off the screen.
wxImage CopyFromWindow(wxWindow* window, const wxSize& size)
{
    wxBitmap picture(size.x, size.y, 24);
    {
        wxMemoryDC memory(picture);
        wxClientDC client(window);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0, wxCOPY, false);
    }
    return picture.ConvertToImage();
}

}  // namespace

wxImage RenderWindow(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return wxImage();
    static const DrawingCalls calls;
    if (!calls.Usable() || !window->GetHandle())
        return CopyFromWindow(window, size);

    void* surface = calls.surfaceCreate(cairoFormatRgb24, size.x, size.y);
    void* cr = calls.create(surface);
    // The toolkit sends the window and each child the paint events of a
    // full redraw, aimed at this surface.
    calls.widgetDraw(window->GetHandle(), cr);
    calls.destroy(cr);
    calls.surfaceFlush(surface);

    wxImage image(size.x, size.y, true);
    const unsigned char* rows = calls.data(surface);
    const int stride = calls.stride(surface);
    unsigned char* out = image.GetData();
    if (rows) {
        for (int y = 0; y < size.y; y++) {
            const auto* row = reinterpret_cast<const uint32_t*>(rows + static_cast<size_t>(y) * stride);
            for (int x = 0; x < size.x; x++) {
                const uint32_t pixel = row[x];
                *out++ = static_cast<unsigned char>(pixel >> 16);
                *out++ = static_cast<unsigned char>(pixel >> 8);
                *out++ = static_cast<unsigned char>(pixel);
            }
        }
    }
    calls.surfaceDestroy(surface);
    return image;
}
