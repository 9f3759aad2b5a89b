/* Names of the program's own resources (vantrel.rc) for the code that loads
   them. The native resource test checks that the names match. */
#pragma once

/* Application icon: one 32x32 image, 32 bits per pixel, transparency from
   its AND mask. LoadIconA(GetModuleHandleA(nullptr), VANTREL_RES_MAINICON). */
#define VANTREL_RES_MAINICON "MAINICON"

/* Caption images of the command panel's groups: one 48x16 24-bit bitmap
   holding three 16x16 images side by side (0 the window panes, 1 the arrow
   onto the drive, 2 the paper and pencil). Pixels of the key colour,
   magenta, are transparent. Load them as a masked image list with

     ImageList_LoadImageA(GetModuleHandleA(nullptr), VANTREL_RES_GROUPIMAGES,
                          VANTREL_GROUPIMAGE_SIZE, 0, VANTREL_GROUPIMAGES_KEY,
                          IMAGE_BITMAP, LR_CREATESECTION);

   VANTREL_GROUPIMAGES_KEY is a COLORREF, the same as RGB(255, 0, 255). */
#define VANTREL_RES_GROUPIMAGES "GROUPIMAGES"
#define VANTREL_GROUPIMAGE_SIZE 16
#define VANTREL_GROUPIMAGE_COUNT 3
#define VANTREL_GROUPIMAGES_KEY 0x00FF00FFUL
