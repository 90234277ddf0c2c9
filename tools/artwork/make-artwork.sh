#!/usr/bin/env bash
# Draws the program's pictures with ImageMagick: the two banner JPEGs, the search button's
# magnifier (magenta is its transparent colour), the image list of the dictionary chooser and the
# viewer window's menu pictures. The results are kept in app/resources and view/resources; run
# this again only to change them.
set -euo pipefail
out="$(cd "$(dirname "$0")/../../app/resources" && pwd)"
viewer_out="$(cd "$(dirname "$0")/../../view/resources" && pwd)"
bold=/usr/share/wine/fonts/tahomabd.ttf
regular=/usr/share/wine/fonts/tahoma.ttf
orange='rgb(239,153,66)'

# Banner mark, 48 x 50: an open book on black.
convert -size 48x50 xc:black \
    -fill "$orange" -draw "polygon 6,14 23,18 23,40 6,36" -draw "polygon 42,14 25,18 25,40 42,36" \
    -stroke white -strokewidth 1 -draw "line 9,21 20,23" -draw "line 9,26 20,28" -draw "line 9,31 20,33" \
    -draw "line 28,23 39,21" -draw "line 28,28 39,26" -draw "line 28,33 39,31" \
    -quality 92 "$out/banner-mark.jpg"

# Banner, 432 x 50: the program's name over a warm gradient with a row of letters.
convert -size 432x50 gradient:"$orange"-'rgb(214,104,28)' -rotate 0 \
    -font "$bold" -pointsize 30 -fill 'rgb(70,35,10)' -annotate +13+36 'Kavrel' \
    -fill white -annotate +11+34 'Kavrel' \
    -font "$regular" -pointsize 12 -fill white -annotate +135+22 'Türkçe sözlükler ve başvuru kaynakları' \
    -fill 'rgba(255,255,255,0.55)' -annotate +135+40 'a b c ç d e f g ğ h ı i j k l m n o ö p r s ş t u ü v y z' \
    -quality 92 "$out/banner.jpg"

# Search button picture, 16 x 16, magenta background; drawn without antialiasing, so that no
# edge pixel is a blend with the transparent colour.
convert -size 16x16 xc:magenta +antialias -fill 'rgb(200,225,250)' -stroke 'rgb(40,40,40)' -strokewidth 1.5 \
    -draw "circle 6,6 6,1" -stroke 'rgb(120,70,20)' -strokewidth 3 -draw "line 10,10 14,14" \
    "$out/magnifier.bmp"

# Image list: thirty 16 x 16 pictures in one strip; 22 a house, 23 a folder, 24 a book.
strip=()
colours=(firebrick darkorange gold olivedrab seagreen teal steelblue royalblue slateblue purple
         orchid crimson sienna peru darkkhaki forestgreen cadetblue navy indigo darkmagenta
         tomato chocolate)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for i in $(seq 0 29); do
    file="$tmp/$(printf %02d "$i").png"
    case $i in
    22) convert -size 16x16 xc:none -fill 'rgb(200,60,40)' -draw "polygon 1,8 8,1 15,8" \
            -fill 'rgb(240,220,170)' -stroke 'rgb(120,80,40)' -draw "rectangle 3,8 12,14" \
            -fill 'rgb(120,80,40)' -stroke none -draw "rectangle 7,10 9,14" "$file" ;;
    23) convert -size 16x16 xc:none -fill 'rgb(230,180,60)' -stroke 'rgb(150,110,30)' \
            -draw "polygon 1,3 6,3 7,5 14,5 14,13 1,13" -fill 'rgb(250,210,100)' \
            -draw "polygon 1,6 14,6 14,13 1,13" "$file" ;;
    24) convert -size 16x16 xc:none -fill 'rgb(40,90,170)' -stroke 'rgb(20,40,90)' \
            -draw "rectangle 3,1 13,14" -fill white -stroke none -draw "rectangle 4,12 12,13" \
            -fill 'rgb(250,200,80)' -draw "rectangle 6,4 10,6" "$file" ;;
    *) convert -size 16x16 xc:none -fill "${colours[i % ${#colours[@]}]}" -stroke black \
            -draw "roundrectangle 2,2 13,13 3,3" -fill white -stroke none \
            -font "$bold" -pointsize 9 -gravity center -annotate +0+0 "$(printf '%d' $((i + 1)))" "$file" ;;
    esac
    strip+=("$file")
done
convert "${strip[@]}" +append "$out/imlMain.png"

# The viewer's menu pictures: thirteen 16 x 16 pictures in one strip: 0 open, 1 save, 2 save and
# close, 3 print, 4 undo, 5 redo, 6 paste, 7 cut, 8 copy, 9 find, 10 bold, 11 italic, 12 underline.
menu=()
ink='rgb(40,40,40)'
for i in $(seq 0 12); do
    file="$tmp/menu-$(printf %02d "$i").png"
    case $i in
    0) convert -size 16x16 xc:none +antialias -fill 'rgb(230,180,60)' -stroke 'rgb(150,110,30)' \
           -draw "polygon 1,3 6,3 7,5 14,5 14,13 1,13" "$file" ;;
    1|2) convert -size 16x16 xc:none +antialias -fill 'rgb(60,90,160)' -stroke 'rgb(20,40,90)' \
           -draw "rectangle 1,1 14,14" -fill white -stroke none -draw "rectangle 4,2 11,7" \
           -fill 'rgb(200,200,200)' -draw "rectangle 5,10 10,14" "$file"
       [[ $i == 2 ]] && convert "$file" +antialias -fill 'rgb(200,40,30)' -stroke none \
           -draw "polygon 9,9 15,12 9,15" "$file" ;;
    3) convert -size 16x16 xc:none +antialias -fill white -stroke "$ink" -draw "rectangle 4,1 11,6" \
           -fill 'rgb(190,190,190)' -draw "rectangle 1,6 14,11" -fill white \
           -draw "rectangle 4,10 11,14" -stroke none -fill 'rgb(60,170,60)' -draw "point 12,8" "$file" ;;
    4|5) convert -size 16x16 xc:none +antialias -fill none -stroke 'rgb(30,90,170)' -strokewidth 2 \
           -draw "arc 3,4 13,14 180,360" -fill 'rgb(30,90,170)' -stroke none \
           -draw "polygon 0,8 6,8 3,12" "$file"
       [[ $i == 5 ]] && convert "$file" -flop "$file" ;;
    6) convert -size 16x16 xc:none +antialias -fill 'rgb(170,120,60)' -stroke 'rgb(100,70,30)' \
           -draw "rectangle 1,2 12,15" -fill white -stroke "$ink" -draw "rectangle 6,6 14,14" \
           -fill 'rgb(200,200,200)' -stroke none -draw "rectangle 4,1 9,3" "$file" ;;
    7) convert -size 16x16 xc:none +antialias -fill none -stroke "$ink" -strokewidth 1 \
           -draw "line 4,1 10,10" -draw "line 11,1 5,10" -stroke 'rgb(180,30,30)' \
           -draw "circle 4,12 4,10" -draw "circle 11,12 11,10" "$file" ;;
    8) convert -size 16x16 xc:none +antialias -fill white -stroke "$ink" -draw "rectangle 1,1 9,11" \
           -draw "rectangle 6,4 14,14" -stroke 'rgb(120,120,120)' -draw "line 8,7 12,7" \
           -draw "line 8,9 12,9" -draw "line 8,11 12,11" "$file" ;;
    9) convert -size 16x16 xc:none +antialias -fill 'rgb(200,225,250)' -stroke "$ink" -strokewidth 1.5 \
           -draw "circle 6,6 6,1" -stroke 'rgb(120,70,20)' -strokewidth 3 -draw "line 10,10 14,14" "$file" ;;
    10|11|12) letters=(B I U); styles=(Normal Italic Normal)
       convert -size 16x16 xc:none -fill "$ink" -font "$bold" -pointsize 13 -gravity center \
           -annotate +0+0 "${letters[i - 10]}" "$file"
       [[ $i == 12 ]] && convert "$file" +antialias -stroke "$ink" -draw "line 3,15 12,15" "$file"
       [[ $i == 11 ]] && convert "$file" -distort AffineProjection 1,0,-0.25,1,2,0 "$file" ;;
    esac
    menu+=("$file")
done
convert "${menu[@]}" +append +repage "$viewer_out/viewer-menu.png"
