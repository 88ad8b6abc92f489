#include "rom_document.h"

#include "core_error.h"

// Reading and writing the file, kept here alone.

void RomDocument::ReadRomFile(const QString& fileName) {
    Image.LoadRomFile(fileName);
    OnDisk = Image.Data();
}

bool RomDocument::WriteRomFile(const std::function<bool()>& mayOverwrite) {
    bool changedOnDisk = false;
    try {
        Image.WriteRomFile(FileName, OnDisk);
    } catch (const corvessa::FileChangedError&) {
        changedOnDisk = true; // nothing was written
    }
    // Another program's change is thrown away only when the user says so.
    if (changedOnDisk) {
        if (!mayOverwrite())
            return false;
        Image.WriteRomFile(FileName);
    }
    OnDisk = Image.Data();
    return true;
}
