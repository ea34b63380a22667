// The QR image of the Wi-Fi dialog against the encoding alone, which no implementation avoids: the PNG
// writing and decoding around it should cost at most twice as much again (MakeQrImage <= 3 x encode).
// The two parts of that overhead are measured alone as well, in the same run.
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include "basic/ZEVUtilityImage.h"
#include "wifi/QrImage.h"
#include "wifi/QrPng.h"

namespace {

constexpr char16_t kAddress[] = u"192.168.100.200";
constexpr std::int32_t kNumber = 65535;
constexpr char kConnectionText[] = "192.168.100.200:65535";

QRcode* Encode() { return QRcode_encodeString(kConnectionText, 0, QR_ECLEVEL_L, QR_MODE_8, 1); }

void EncodeOnly(benchmark::State& state) {
  for (auto _ : state) {
    QRcode* symbol = Encode();
    benchmark::DoNotOptimize(symbol);
    QRcode_free(symbol);
  }
}
BENCHMARK(EncodeOnly);

void MakeQrImage(benchmark::State& state) {
  for (auto _ : state) {
    auto image = tarvel::MakeQrImage(kAddress, kNumber);
    if (!image) state.SkipWithError("MakeQrImage failed");
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(MakeQrImage);

// The parts: writing the PNG of a symbol, and decoding those bytes into an image.
void PartWritePng(benchmark::State& state) {
  QRcode* symbol = Encode();
  for (auto _ : state) {
    tarvel::PngMemorySink sink;
    if (!tarvel::WriteQrPngBytes(*symbol, sink)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(sink.bytes);
    tarvel::QrMemory::Default().Release(sink.bytes);
  }
  QRcode_free(symbol);
}
BENCHMARK(PartWritePng);

void PartDecodePng(benchmark::State& state) {
  QRcode* symbol = Encode();
  tarvel::PngMemorySink sink;
  tarvel::WriteQrPngBytes(*symbol, sink);
  for (auto _ : state) {
    auto image = ZEVMemImage::mi_from_memory(sink.bytes, sink.size);
    if (!image) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image);
  }
  tarvel::QrMemory::Default().Release(sink.bytes);
  QRcode_free(symbol);
}
BENCHMARK(PartDecodePng);

}  // namespace

BENCHMARK_MAIN();
