/* The smallest host of the payment-type module, in C with nothing but its header: loads the module,
   starts it, creates a blank and frees it, and ends the module. Its callback answers no request, so
   the module goes on with its defaults. Usage: host_example MODULE (the module's path); the exit
   status is 0 when every step succeeded. */
#include "pt_kolvane_host.h"

#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
typedef HMODULE Library;
static Library OpenLibrary(const char* path) { return LoadLibraryA(path); }
static void CloseLibrary(Library library) { FreeLibrary(library); }
/* Through a function type of no arguments, which any function pointer may be cast from and to. */
typedef void (*AnyFunction)(void);
static AnyFunction Symbol(Library library, const char* name) {
    return (AnyFunction)GetProcAddress(library, name);
}
#else
#include <dlfcn.h>
typedef void* Library;
static Library OpenLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static void CloseLibrary(Library library) { dlclose(library); }
typedef void (*AnyFunction)(void);
static AnyFunction Symbol(Library library, const char* name) {
    AnyFunction function = NULL;
    void* address = dlsym(library, name);
    /* An object pointer becomes a function pointer by its bytes, as POSIX allows. */
    memcpy(&function, &address, sizeof function);
    return function;
}
#endif

/* The buffers are little-endian whatever the host's processor. */
static void Put32(uint8_t* buffer, int offset, uint32_t value) {
    int i;
    for (i = 0; i < 4; ++i)
        buffer[offset + i] = (uint8_t)(value >> (8 * i));
}

static uint32_t Get32(const uint8_t* buffer, int offset) {
    uint32_t value = 0;
    int i;
    for (i = 0; i < 4; ++i)
        value |= (uint32_t)buffer[offset + i] << (8 * i);
    return value;
}

static int requests = 0;

/* A host that knows nothing: every request is answered false. */
static int32_t PT_STDCALL AnswerNothing(int32_t paymentType, uint32_t key, uint32_t code, void* record,
                                        int32_t* result) {
    (void)paymentType;
    (void)key;
    (void)code;
    (void)record;
    (void)result;
    ++requests;
    return 0;
}

static int Fail(const char* step, int32_t result) {
    fprintf(stderr, "host_example: %s failed (result %d)\n", step, (int)result);
    return 1;
}

/* Creates a new, empty blank and frees it again. */
static int CreateAndFreeBlank(tPT_ProcessMessage processMessage) {
    uint8_t message[PT_CreateBlankRecord_Size];
    int32_t result = -1;
    uint32_t handle;
    memset(message, 0, sizeof message);
    Put32(message, PT_Header_SizeField, sizeof message);
    Put32(message, PT_CreateBlankRecord_HostReference, 1);
    Put32(message, PT_CreateBlankRecord_TarSessionLow, 1); /* -1 and -1 would be no tariff session */
    if (!(processMessage(0, PT_mmCreateBlank, message, &result) & 0xFF)) return Fail("mmCreateBlank", result);
    handle = Get32(message, PT_CreateBlankRecord_Handle);
    printf("created blank %u\n", (unsigned)handle);
    if (!(processMessage(handle, PT_mmFreeObject, NULL, &result) & 0xFF)) return Fail("mmFreeObject", result);
    printf("freed it\n");
    return 0;
}

int main(int argc, char** argv) {
    Library library;
    tPT_Initialize initialize;
    tPT_Finalize finalize;
    tPT_ProcessMessage processMessage;
    int32_t paymentType = 0, result = -1;
    const char* typeName = NULL;
    int failed;
    if (argc != 2) {
        fprintf(stderr, "usage: host_example MODULE\n");
        return 2;
    }
    library = OpenLibrary(argv[1]);
    if (!library) {
        fprintf(stderr, "host_example: cannot load %s\n", argv[1]);
        return 1;
    }
    initialize = (tPT_Initialize)Symbol(library, "PT_Initialize");
    finalize = (tPT_Finalize)Symbol(library, "PT_Finalize");
    processMessage = (tPT_ProcessMessage)Symbol(library, "PT_ProcessMessage");
    if (!initialize || !finalize || !processMessage) {
        fprintf(stderr, "host_example: %s lacks an export\n", argv[1]);
        CloseLibrary(library);
        return 1;
    }
    if (!(initialize(0, &paymentType, &typeName, AnswerNothing, &result) & 0xFF)) {
        CloseLibrary(library);
        return Fail("PT_Initialize", result);
    }
    printf("payment type %d, name of %u bytes\n", (int)paymentType, (unsigned)(typeName ? strlen(typeName) : 0));
    failed = CreateAndFreeBlank(processMessage);
    if (!(finalize(&result) & 0xFF)) failed = Fail("PT_Finalize", result);
    printf("the module asked %d requests\n", requests);
    CloseLibrary(library);
    return failed;
}
