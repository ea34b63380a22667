# Sourced by the scripts that run a Windows program under Wine for ctest (cmake/wine-run.sh and the tests
# that drive a program's windows from outside). Under scripts/stage-windows.sh, ctest gives each test a
# slot (CTEST_RESOURCE_GROUP_0_WINE="id:N,..."): this exports the slot's own prefix and X display.
# Otherwise it keeps WINEPREFIX and DISPLAY as they are.
if [ -n "${TARVEL_WINE_SLOTS:-}" ] && [ -n "${CTEST_RESOURCE_GROUP_0_WINE:-}" ]; then
  slot=${CTEST_RESOURCE_GROUP_0_WINE#id:}
  slot=${slot%%,*}
  export WINEPREFIX=$TARVEL_WINE_SLOTS/slot-$slot/prefix
  DISPLAY=:$(head -1 "$TARVEL_WINE_SLOTS/slot-$slot/display")
  export DISPLAY
fi
