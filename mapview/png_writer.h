#pragma once
// PNG files written by the program itself. A map picture is tens of megabytes of pixels: Qt's
// writer spends most of its time choosing row filters and deflates on one core, so this one
// leaves rows unfiltered and deflates bands of rows side by side with a fast encoder of its
// own (greedy matches, fixed codes).
// The file stays lossless and is the same byte for byte whatever the number of threads.

#include <QByteArray>
#include <QImage>
#include <filesystem>
#include <string>

namespace brindle {

struct PngOptions {
  int BandRows = 0;  // rows deflated as one piece; 0: about 256 KiB of packed rows a band
  int Threads = 0;   // 0: as many as the machine offers, at most one a band
};

// The picture as the bytes of a PNG file: 8-bit RGB when it has no alpha channel, else 8-bit
// RGBA (not premultiplied). Empty for a null picture or when memory runs out.
QByteArray EncodePng(const QImage& picture, const PngOptions& options = {});

// The same file written to path as WriteFileAtomically writes files (nothing under the path
// until it is whole and flushed); each band goes to the file as soon as it and those before it
// are deflated. False with the reason in error, which names the path.
bool WritePngFile(const QImage& picture, const std::filesystem::path& path, std::string* error,
                  const PngOptions& options = {});

}  // namespace brindle
