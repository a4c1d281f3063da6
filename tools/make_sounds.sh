#!/usr/bin/env bash
# Synthesises the game's sound clips with sox into assets/sound/.
#
#   tools/make_sounds.sh
#
# Effects are short 22050 Hz mono 16-bit WAV files named by their sound id; the two music
# loops ("normal_stage", "boss_stage") are OGG, cut to whole bars so they loop without a seam.
# Everything is generated from tones and noise (seeded), no samples are read. Output is committed.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/assets/sound"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"

RATE=22050
export SOX_OPTS="-R"   # repeatable noise and dither, so re-running changes nothing
FX=(-r "$RATE" -c 1 -b 16)

# new FILE SOX-EFFECTS... : a clip from nothing
new() { local out="$1"; shift; sox -n "${FX[@]}" "$out" "$@"; }
# mix OUT IN... : sum clips, normalised so a layered clip never clips
mix() { local out="$1"; shift; sox -m "$@" "${FX[@]}" "$out" norm -1; }

# --- sword swings: filtered noise swept through a band, each a little different
for n in 1 2 3 4 5; do
  len=$(echo "0.20 + $n * 0.02" | bc)
  centre=$((700 + n * 180))
  new "$TMP/a.wav" synth "$len" pinknoise gain -9 band -n "$centre" "$((centre / 2))" fade q 0.06 "$len" 0.12
  new "$TMP/b.wav" synth "$len" whitenoise gain -8 highpass 2500 fade q 0.1 "$len" 0.08 gain -14
  mix "$OUT/sword_swing_$n.wav" "$TMP/a.wav" "$TMP/b.wav"
  sox "$OUT/sword_swing_$n.wav" "$TMP/s.wav" gain -4 && mv "$TMP/s.wav" "$OUT/sword_swing_$n.wav"
done

# --- hits: a falling thump under a short click; hit_3 is the critical, with a metallic ring
for n in 1 2 3; do
  top=$((170 + n * 30))
  new "$TMP/a.wav" synth 0.16 sine "$top-45" fade 0 0.16 0.14
  new "$TMP/b.wav" synth 0.05 whitenoise gain -8 lowpass $((3000 + n * 900)) fade 0 0.05 0.045 pad 0 0.11
  if [ "$n" = 3 ]; then
    new "$TMP/c.wav" synth 0.3 square 1180 square 1770 fade 0 0.3 0.28 gain -16
    new "$TMP/a2.wav" synth 0.3 sine 240-40 fade 0 0.3 0.26
    mix "$OUT/hit_$n.wav" "$TMP/a2.wav" "$TMP/b.wav" "$TMP/c.wav"
  else
    mix "$OUT/hit_$n.wav" "$TMP/a.wav" "$TMP/b.wav"
  fi
done

# --- fixes (repair touch, armory level-up): a hammer tap on an anvil, five pitches
notes=(E6 G6 A6 C7 D7)
for n in 1 2 3 4 5; do
  new "$TMP/a.wav" synth 0.22 pluck "${notes[$((n - 1))]}" fade 0 0.22 0.18
  new "$TMP/b.wav" synth 0.03 whitenoise gain -8 highpass 1500 fade 0 0.03 0.028 pad 0 0.19 gain -6
  mix "$OUT/fix_$n.wav" "$TMP/a.wav" "$TMP/b.wav"
done

# --- an enemy vanishing: a soft poof with a falling whistle
new "$TMP/a.wav" synth 0.45 brownnoise gain -6 lowpass 1400 fade q 0.01 0.45 0.38
new "$TMP/b.wav" synth 0.35 sine 900-180 fade 0 0.35 0.3 gain -10 pad 0 0.1
mix "$OUT/disappear.wav" "$TMP/a.wav" "$TMP/b.wav"

# --- interface
new "$TMP/a.wav" synth 0.06 square 988 fade 0 0.06 0.01 gain -8
new "$TMP/b.wav" synth 0.22 square 1319 fade 0 0.22 0.18 gain -8
sox "$TMP/a.wav" "$TMP/b.wav" "${FX[@]}" "$OUT/coin_collect.wav"
new "$OUT/ui_click.wav" synth 0.05 sine 1400 fade 0 0.05 0.04 gain -6
new "$OUT/ui_click_upgrade.wav" synth 0.16 triangle 520-1240 fade 0 0.16 0.06 gain -4

# unlock: a bright rising arpeggio with an echo tail
parts=()
for note in C6 E6 G6 C7; do
  new "$TMP/u_$note.wav" synth 0.08 sine "$note" sine "%12" remix - fade 0 0.08 0.03 gain -6
  parts+=("$TMP/u_$note.wav")
done
sox "${parts[@]}" "${FX[@]}" "$TMP/u.wav"
sox "$TMP/u.wav" "${FX[@]}" "$OUT/unlock.wav" pad 0 0.3 echo 0.8 0.7 90 0.4 norm -3

# level-up: fanfare arpeggio into a held major chord
parts=()
for note in C5 E5 G5 C6; do
  new "$TMP/l_$note.wav" synth 0.1 triangle "$note" fade 0 0.1 0.02 gain -6
  parts+=("$TMP/l_$note.wav")
done
new "$TMP/chord.wav" synth 0.6 triangle C5 triangle E5 triangle G5 triangle C6 remix - fade 0 0.6 0.45 gain -8
sox "${parts[@]}" "$TMP/chord.wav" "${FX[@]}" "$TMP/l.wav"
sox "$TMP/l.wav" "${FX[@]}" "$OUT/ui_level_up.wav" echo 0.8 0.6 60 0.3 norm -3

# --- explosions (the hits-on-enemies list): deep noise bursts, five sizes
for n in 1 2 3 4 5; do
  len=$(echo "0.45 + $n * 0.07" | bc)
  new "$TMP/a.wav" synth "$len" brownnoise gain -6 lowpass $((500 + n * 150)) fade q 0.005 "$len" "$(echo "$len - 0.05" | bc)"
  new "$TMP/b.wav" synth 0.25 sine "$((110 - n * 8))-30" fade 0 0.25 0.22 pad 0 "$(echo "$len - 0.25" | bc)"
  mix "$OUT/explosion_$n.wav" "$TMP/a.wav" "$TMP/b.wav"
done

# --- music ---------------------------------------------------------------------------
# cell FILE LEN SYNTH... : one note cell of exactly LEN seconds
cell() { local out="$1" len="$2"; shift 2; sox -n "${FX[@]}" "$out" synth "$len" "$@"; }

# song NAME BEAT REPEATS CHORDS... : pad, bass on the beat, arpeggio on eighths, drums.
# Each chord is "root third fifth" as note names and lasts one 4-beat bar.
song() {
  local name="$1" beat="$2" repeats="$3"; shift 3
  local eighth; eighth=$(echo "$beat / 2" | bc -l)
  local bar; bar=$(echo "$beat * 4" | bc -l)
  local pads=() basses=() arps=() drums=() i=0
  for chord in "$@"; do
    read -r r t f <<<"$chord"
    cell "$TMP/pad_$i.wav" "$bar" triangle "${r}3" triangle "${t}3" triangle "${f}3" remix - \
      fade q 0.3 "$bar" 0.4 gain -16
    pads+=("$TMP/pad_$i.wav")
    for b in 0 1 2 3; do
      cell "$TMP/bass_${i}_$b.wav" "$beat" square "${r}2" gain -8 lowpass 600 fade 0 "$beat" "$(echo "$beat * 0.6" | bc -l)" gain -6
      basses+=("$TMP/bass_${i}_$b.wav")
    done
    local seq=("${r}5" "${t}5" "${f}5" "${t}5" "${r}6" "${f}5" "${t}5" "${f}5")
    for e in 0 1 2 3 4 5 6 7; do
      cell "$TMP/arp_${i}_$e.wav" "$eighth" pluck "${seq[$e]}" fade 0 "$eighth" "$(echo "$eighth * 0.7" | bc -l)" gain -12
      arps+=("$TMP/arp_${i}_$e.wav")
    done
    for e in 0 1 2 3 4 5 6 7; do
      if [ $((e % 4)) = 0 ]; then
        cell "$TMP/dr_${i}_$e.wav" "$eighth" sine 130-40 fade 0 "$eighth" "$(echo "$eighth * 0.8" | bc -l)" gain -6
      elif [ $((e % 4)) = 2 ]; then
        cell "$TMP/dr_${i}_$e.wav" "$eighth" whitenoise gain -12 band -n 1800 1200 fade 0 "$eighth" "$(echo "$eighth * 0.85" | bc -l)" gain -16
      else
        cell "$TMP/dr_${i}_$e.wav" "$eighth" whitenoise gain -8 highpass 7000 fade 0 "$eighth" "$(echo "$eighth * 0.92" | bc -l)" gain -22
      fi
      drums+=("$TMP/dr_${i}_$e.wav")
    done
    i=$((i + 1))
  done
  sox "${pads[@]}" "${FX[@]}" "$TMP/pads.wav"
  sox "${basses[@]}" "${FX[@]}" "$TMP/bass.wav"
  sox "${arps[@]}" "${FX[@]}" "$TMP/arps.wav"
  sox "${drums[@]}" "${FX[@]}" "$TMP/drums.wav"
  sox -m "$TMP/pads.wav" "$TMP/bass.wav" "$TMP/arps.wav" "$TMP/drums.wav" "${FX[@]}" "$TMP/phrase.wav" norm -4
  local list=()
  for _ in $(seq "$repeats"); do list+=("$TMP/phrase.wav"); done
  sox "${list[@]}" -r "$RATE" -c 1 -C 3 "$OUT/$name.ogg"
}

# The field: a bright I - V - vi - IV in C at 120 beats a minute, 8 bars twice (32 s).
song normal_stage 0.5 2 "C E G" "G B D" "A C E" "F A C" "C E G" "G B D" "F A C" "G B D"
# The boss and the dungeon: A minor, i - VI - VII - V, at 150 beats a minute (25.6 s).
song boss_stage 0.4 4 "A C E" "F A C" "G B D" "E G# B"

ls -l "$OUT"
