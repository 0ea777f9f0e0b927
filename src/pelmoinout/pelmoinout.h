/* The point library of the companion viewer: a C interface that the program loads at run
 * time. Texts are in the ANSI code page (windows-1250). Calling order for an import:
 * ImportTxtSetup, then LoadPelmoBase, which calls the point callback once per point. */
#ifndef KELVANO_PELMOINOUT_H
#define KELVANO_PELMOINOUT_H

#ifdef _WIN32
#define PELMO_CALL __stdcall
#define PELMO_EXPORT __declspec(dllexport)
#else
#define PELMO_CALL
#define PELMO_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The value the callback passes for a coordinate the point does not have. */
#define PELMO_NO_VALUE 1e20

typedef void(PELMO_CALL* TPelmoPointCallback)(const char* name, const char* code, double x,
                                              double y, double h);

typedef void(PELMO_CALL* TGetFormatsFn)(char* buffer, int bufferSize);
typedef void(PELMO_CALL* TImportTxtSetupFn)(unsigned char firstFlag, unsigned char secondFlag,
                                            const char* separator, const char* columnOrder);
typedef int(PELMO_CALL* TLoadPelmoBaseFn)(TPelmoPointCallback callback, const char* filePath);

#ifdef __cplusplus
}
#endif

#endif
