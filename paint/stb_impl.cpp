// stb's implementations for the web build (on the desktop Debian's libstb holds them): the font
// rasteriser and the PNG reader of the texture cache.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
