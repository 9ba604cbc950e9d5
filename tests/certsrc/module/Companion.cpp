// A library a test token module needs, found through the module's RUNPATH:
// it notes when it is loaded and every PIN the module is given, in the file
// VLX_TEST_P11_LOG names.
#include <stdio.h>
#include <stdlib.h>

extern "C" {
void vlx_companion_note_pin(const char* pin, unsigned long length);
const char* vlx_companion_label(void);
}

static void Note(const char* what, const char* text, unsigned long length) {
    const char* log = getenv("VLX_TEST_P11_LOG");
    FILE* file = log ? fopen(log, "a") : NULL;
    if (!file) return;
    fprintf(file, "%s %.*s\n", what, (int)length, text);
    fclose(file);
}

__attribute__((constructor)) static void Loaded(void) { Note("companion", "loaded", 6); }

void vlx_companion_note_pin(const char* pin, unsigned long length) { Note("pin", pin, length); }

const char* vlx_companion_label(void) { return "vlxtest"; }
