#include "layout/pointer_table.h"

#include "layout/image_layout.h"
#include "rom/rom_image.h"

namespace corvessa {

int TableEnd(const RomImage& image) {
    // Read from the bytes again: an edit to the table itself must show.
    const ImageLayout& layout = image.Layout();
    if (!layout.Usable())
        return 0;
    return WildTableHolds(image.Data(), *layout.WildTable.Offset).value_or(0);
}

} // namespace corvessa
