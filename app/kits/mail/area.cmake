# The areas whose faces this area builds on (see cmake/BriselAreas.cmake).
brisel_area_peers(kits/login kits/whats_new kits/notify kits/profile kits/settings)
