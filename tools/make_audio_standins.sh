#!/usr/bin/env bash
# Regenerates the stand-in music and effects under assets/audio/ (Ogg Vorbis,
# written through libsndfile). Run from anywhere; needs the build's packages.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 -o "$out/make_audio_standins" tools/audio_standins/make_audio_standins.cpp $(pkg-config --cflags --libs sndfile)
"$out/make_audio_standins" .
ls -l assets/audio/music assets/audio/sfx
