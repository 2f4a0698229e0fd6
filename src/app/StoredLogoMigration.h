// Logos stored as PDF or SVG by earlier versions become the raster image the documents print.
#pragma once

class ObjectContext;

namespace StoredLogoMigration {

// Gives every company profile (main and additional) whose stored logo is a PDF or SVG a rasterised
// PNG logo and saves; a logo that cannot be rasterised stays as it is. A failed save is rolled back
// and logged. Returns the number of logos converted.
int rasterizeStoredVectorLogos(ObjectContext& context);

} // namespace StoredLogoMigration
