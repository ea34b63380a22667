// The QR image of the Wi-Fi dialog against the encoding alone, which no implementation avoids: the PNG
// writing and decoding around it should cost at most twice as much again (MakeQrImage <= 3 x encode).
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include "wifi/QrImage.h"

namespace {

constexpr char16_t kAddress[] = u"192.168.100.200";
constexpr std::int32_t kNumber = 65535;
constexpr char kConnectionText[] = "192.168.100.200:65535";

void EncodeOnly(benchmark::State& state) {
  for (auto _ : state) {
    QRcode* symbol = QRcode_encodeString(kConnectionText, 0, QR_ECLEVEL_L, QR_MODE_8, 1);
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

}  // namespace

BENCHMARK_MAIN();
