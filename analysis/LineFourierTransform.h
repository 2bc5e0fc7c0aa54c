#pragma once

#include <complex>
#include <vector>

struct kiss_fft_state;

namespace veltrix {

// The forward discrete Fourier transform of one line of n samples,
//   X[k] = sum over j of x[j] exp(-2 pi i j k / n),   k = 0 .. n - 1,
// unnormalised, in single precision, for every n >= 1. KissFFT does the
// work; a length with a large prime factor (where KissFFT's generic step
// costs n times that factor) goes through Bluestein's chirp convolution at a
// fast padded length instead, so no screen size is slow.
class LineFourierTransform {
public:
    explicit LineFourierTransform(int length);
    ~LineFourierTransform();
    LineFourierTransform(const LineFourierTransform&) = delete;
    LineFourierTransform& operator=(const LineFourierTransform&) = delete;

    int length() const { return length_; }
    // Reads length() samples from in, every stride-th one, and writes the
    // length() coefficients to out, one after another. in and out must not
    // overlap.
    void transform(const std::complex<float>* in, int stride, std::complex<float>* out);

private:
    void transformByChirp(const std::complex<float>* in, int stride, std::complex<float>* out);

    int length_ = 0;
    kiss_fft_state* direct_ = nullptr;
    // Bluestein's convolution, when used.
    int paddedLength_ = 0;
    kiss_fft_state* paddedForward_ = nullptr;
    kiss_fft_state* paddedInverse_ = nullptr;
    std::vector<std::complex<float>> chirp_; // exp(-i pi j^2 / n), j = 0 .. n - 1
    std::vector<std::complex<float>>
        chirpSpectrum_; // transform of the conjugate chirp, wrapped, over the padded length
    std::vector<std::complex<float>> work_;
    std::vector<std::complex<float>> workSpectrum_;
};

} // namespace veltrix
