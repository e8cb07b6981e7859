#pragma once
// Resource numbers of setup.exe.
#define IDI_SETUP 1      // the window icon, 32 x 32, 16 colours
#define IDB_LOGO 100     // the product picture beside the pages, 132 x 226, 24-bit
#define IDR_TERMS 101    // the built-in terms text (UTF-8, CR LF), shown without setup.txt
